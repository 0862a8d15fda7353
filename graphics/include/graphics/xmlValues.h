#pragma once

// The only way the graphics module reads and writes values in XML: scalars as attributes,
// structured values as a child element with one attribute per field.
#include "graphics/geometry.h"

#include <cstdint>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

namespace graphics {

enum CircleType { CIRCLE_CONVEX = 0, CIRCLE_CONCAV = 1 };

enum ArrangeType {
    ARRANGE_CENTER = 0,
    ARRANGE_CENTER_VERTICAL = 1,
    ARRANGE_CENTER_HORIZONTAL = 2,
    ARRANGE_FITTO = 3,
    ARRANGE_FITTO_VERTICAL = 4,
    ARRANGE_FITTO_HORIZONTAL = 5,
};

wxXmlNode* newXmlElement(wxXmlNode* parent, const wxString& name);
wxXmlNode* newXmlTextElement(wxXmlNode* parent, const wxString& name, const wxString& text);
wxXmlNode* newXmlCDataNode(wxXmlNode* parent, const wxString& name);
// The first direct child of that name, compared without regard to case.
wxXmlNode* findChildElement(wxXmlNode* node, const wxString& name);

// The "%g" layout with a full stop, in the shortest digits that read back the same value.
wxString formatXmlDouble(double value);

bool readAttribute(wxXmlNode* node, const wxString& name, wxString& out);
bool readAttributeLong(wxXmlNode* node, const wxString& name, long& out);
bool readAttributeDouble(wxXmlNode* node, const wxString& name, double& out);
// Raises tessel::CParseError for a malformed value.
bool readAttributeInt64(wxXmlNode* node, const wxString& name, int64_t& out);
// Returns the value read (false also when the attribute is absent).
bool readAttributeBool(wxXmlNode* node, const wxString& name, bool& out);
bool parseNumber(const wxString& text, double& out, double minimum, double maximum);

void writeAttribute(wxXmlNode* node, const wxString& name, const wxString& text);
void writeAttributeInt(wxXmlNode* node, const wxString& name, int value);
void writeAttributeDouble(wxXmlNode* node, const wxString& name, double value);
void writeAttributeInt64(wxXmlNode* node, const wxString& name, int64_t value);
void writeAttributeBool(wxXmlNode* node, const wxString& name, bool value);

bool readPointElement(wxXmlNode* node, const wxString& name, SPoint& target);
bool readSizeElement(wxXmlNode* node, const wxString& name, SPoint& target);
bool readRectElement(wxXmlNode* node, const wxString& name, SRect& target);
bool readBoxElement(wxXmlNode* node, const wxString& name, SBox& target);
bool readIntPointElement(wxXmlNode* node, const wxString& name, int& x, int& y);
bool readColourElement(wxXmlNode* node, const wxString& name, wxColour& target);
bool readBrushElement(wxXmlNode* node, const wxString& name, wxBrush& target);
bool readPenElement(wxXmlNode* node, const wxString& name, wxPen& target);
bool readFontElement(wxXmlNode* node, const wxString& name, wxFont& target);
bool readFileNameElement(wxXmlNode* node, const wxString& name, wxFileName& target);
bool readGradientElement(wxXmlNode* node, const wxString& name, SBrush& target);

void writePointElement(wxXmlNode* node, const wxString& name, const SPoint& value);
void writeSizeElement(wxXmlNode* node, const wxString& name, const SPoint& value);
void writeRectElement(wxXmlNode* node, const wxString& name, const SRect& value);
void writeBoxElement(wxXmlNode* node, const wxString& name, const SBox& value);
void writeIntPointElement(wxXmlNode* node, const wxString& name, int x, int y);
void writeColourElement(wxXmlNode* node, const wxString& name, const wxColour& value);
void writeBrushElement(wxXmlNode* node, const wxString& name, const wxBrush& value);
void writePenElement(wxXmlNode* node, const wxString& name, const wxPen& value);
void writeFontElement(wxXmlNode* node, const wxString& name, const wxFont& value);
void writeFileNameElement(wxXmlNode* node, const wxString& name, const wxFileName& value);
void writeGradientElement(wxXmlNode* node, const wxString& name, const SBrush& value);

CircleType circleTypeFromXml(const wxString& text);
wxString circleTypeToXml(CircleType type);
wxString arrangeTypeToString(ArrangeType type);

} // namespace graphics
