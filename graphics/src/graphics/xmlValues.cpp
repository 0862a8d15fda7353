#include "graphics/xmlValues.h"

#include "graphics/units.h"
#include "wxutil/CWXError.h"
#include "wxutil/wxStrings.h"

#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/numberText.h"
#include "tessel/stringConv.h"
#include "tessel/wx/toWxString.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace graphics {

wxXmlNode* newXmlElement(wxXmlNode* parent, const wxString& name) {
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    parent->AddChild(node);
    return node;
}

wxXmlNode* newXmlTextElement(wxXmlNode* parent, const wxString& name, const wxString& text) {
    wxXmlNode* node = newXmlElement(parent, name);
    node->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
    return node;
}

wxXmlNode* newXmlCDataNode(wxXmlNode* parent, const wxString& name) {
    auto* node = new wxXmlNode(wxXML_CDATA_SECTION_NODE, name);
    parent->AddChild(node);
    return node;
}

wxXmlNode* findChildElement(wxXmlNode* node, const wxString& name) {
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        if (child->GetName().IsSameAs(name, false))
            return child;
    return nullptr;
}

wxString formatXmlDouble(double value) {
    char digits[64];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    if (error != std::errc())
        return "0";
    std::string scientific(digits, end);
    const size_t e = scientific.find('e');
    if (e == std::string::npos) // nan, inf
        return wxString::FromAscii(scientific.c_str());
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    if (exponent < -4 || exponent >= 6) {
        // "%g"'s exponent: a sign and at least two digits.
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return wxString::FromAscii((scientific.substr(0, e) + tail).c_str());
    }
    auto [fixedEnd, fixedError] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (fixedError != std::errc())
        return "0";
    return wxString::FromAscii(std::string(digits, fixedEnd).c_str());
}

bool readAttribute(wxXmlNode* node, const wxString& name, wxString& out) {
    return node->GetAttribute(name, &out);
}

bool readAttributeLong(wxXmlNode* node, const wxString& name, long& out) {
    wxString text;
    if (!node->GetAttribute(name, &text))
        return false;
    if (text.ToLong(&out, 10))
        return true;
    // The leading integer, as the C runtime reads it.
    const std::string narrow = text.ToStdString();
    out = std::strtol(narrow.c_str(), nullptr, 10);
    return false;
}

bool readAttributeDouble(wxXmlNode* node, const wxString& name, double& out) {
    wxString text;
    if (!node->GetAttribute(name, &text) || text.empty())
        return false;
    return parseNumber(text, out, -1, -1);
}

bool readAttributeInt64(wxXmlNode* node, const wxString& name, int64_t& out) {
    wxString text;
    if (!node->GetAttribute(name, &text))
        return false;
    out = tessel::parseInt64(wxutil::toTesselString(text), 10);
    return true;
}

bool readAttributeBool(wxXmlNode* node, const wxString& name, bool& out) {
    wxString text;
    if (!node->GetAttribute(name, &text))
        return false;
    out = text.IsSameAs("true", false);
    return out;
}

bool parseNumber(const wxString& text, double& out, double minimum, double maximum) {
    wxString copy = text;
    const wxString separator = getDecimalSeparator();
    if (!separator.empty() && separator != ".")
        copy.Replace(separator, ".");
    copy.Replace(",", ".");
    double value = 0;
    try {
        value = tessel::parseDouble(wxutil::toTesselString(copy));
    } catch (const tessel::CException&) {
        out = 0;
        return false;
    }
    out = value;
    if (minimum > -1 && value < minimum)
        out = minimum;
    if (maximum > -1 && out > maximum)
        out = maximum;
    return true;
}

void writeAttribute(wxXmlNode* node, const wxString& name, const wxString& text) {
    node->DeleteAttribute(name);
    if (!text.empty())
        node->AddAttribute(name, text);
}

void writeAttributeInt(wxXmlNode* node, const wxString& name, int value) {
    writeAttribute(node, name, wxString::Format("%d", value));
}

void writeAttributeDouble(wxXmlNode* node, const wxString& name, double value) {
    writeAttribute(node, name, formatXmlDouble(value));
}

void writeAttributeInt64(wxXmlNode* node, const wxString& name, int64_t value) {
    writeAttribute(node, name, tessel::toWxString(tessel::int64ToString(value)));
}

void writeAttributeBool(wxXmlNode* node, const wxString& name, bool value) {
    writeAttribute(node, name, value ? "true" : "false");
}

bool readPointElement(wxXmlNode* node, const wxString& name, SPoint& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    readAttributeDouble(child, "x", target.x);
    readAttributeDouble(child, "y", target.y);
    return true;
}

bool readSizeElement(wxXmlNode* node, const wxString& name, SPoint& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    readAttributeDouble(child, "width", target.x);
    readAttributeDouble(child, "height", target.y);
    return true;
}

bool readRectElement(wxXmlNode* node, const wxString& name, SRect& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    readAttributeDouble(child, "x", target.x);
    readAttributeDouble(child, "y", target.y);
    readAttributeDouble(child, "width", target.width);
    readAttributeDouble(child, "height", target.height);
    return true;
}

bool readBoxElement(wxXmlNode* node, const wxString& name, SBox& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    readAttributeDouble(child, "left", target.left);
    readAttributeDouble(child, "top", target.top);
    readAttributeDouble(child, "right", target.right);
    readAttributeDouble(child, "bottom", target.bottom);
    readAttributeDouble(child, "left-factor", target.leftFactor);
    readAttributeDouble(child, "top-factor", target.topFactor);
    readAttributeDouble(child, "right-factor", target.rightFactor);
    readAttributeDouble(child, "bottom-factor", target.bottomFactor);
    return true;
}

bool readIntPointElement(wxXmlNode* node, const wxString& name, int& x, int& y) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    long value = x;
    if (child->HasAttribute("x")) {
        readAttributeLong(child, "x", value);
        x = int(value);
    }
    value = y;
    if (child->HasAttribute("y")) {
        readAttributeLong(child, "y", value);
        y = int(value);
    }
    return true;
}

bool readColourElement(wxXmlNode* node, const wxString& name, wxColour& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    long red = 0, green = 0, blue = 0, alpha = 0;
    readAttributeLong(child, "red", red);
    readAttributeLong(child, "green", green);
    readAttributeLong(child, "blue", blue);
    readAttributeLong(child, "alpha", alpha);
    target = wxColour(static_cast<unsigned char>(red & 0xff), static_cast<unsigned char>(green & 0xff),
                      static_cast<unsigned char>(blue & 0xff), static_cast<unsigned char>(alpha & 0xff));
    return true;
}

namespace {

// Styles outside the toolkit's ranges would trip its checks; they read as solid.
wxBrushStyle brushStyleOf(long style) {
    if (style < wxBRUSHSTYLE_SOLID || style > wxBRUSHSTYLE_LAST_HATCH)
        return wxBRUSHSTYLE_SOLID;
    return wxBrushStyle(style);
}

wxPenStyle penStyleOf(long style) {
    if (style < wxPENSTYLE_SOLID || style > wxPENSTYLE_LAST_HATCH)
        return wxPENSTYLE_SOLID;
    return wxPenStyle(style);
}

} // namespace

bool readBrushElement(wxXmlNode* node, const wxString& name, wxBrush& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    wxColour colour;
    readColourElement(child, "color", colour);
    long style = wxBRUSHSTYLE_SOLID;
    readAttributeLong(child, "style", style);
    target = wxBrush(colour, brushStyleOf(style));
    return true;
}

bool readPenElement(wxXmlNode* node, const wxString& name, wxPen& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    wxColour colour;
    readColourElement(child, "color", colour);
    long style = wxPENSTYLE_SOLID;
    long width = 1;
    readAttributeLong(child, "style", style);
    readAttributeLong(child, "width", width);
    if (width < 0 || width > 10000)
        width = 1;
    target = wxPen(colour, int(width), penStyleOf(style));
    return true;
}

bool readFontElement(wxXmlNode* node, const wxString& name, wxFont& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    wxString face;
    long pointSize = 0, style = 0, weight = 0;
    bool underlined = false;
    readAttribute(child, "name", face);
    readAttributeLong(child, "pointsize", pointSize);
    readAttributeLong(child, "style", style);
    readAttributeLong(child, "weight", weight);
    readAttributeBool(child, "underlined", underlined);
    if (!target.IsOk())
        target = *wxNORMAL_FONT;
    target.SetFaceName(face);
    if (pointSize > 0 && pointSize < 10000)
        target.SetPointSize(int(pointSize));
    if (style == wxFONTSTYLE_NORMAL || style == wxFONTSTYLE_ITALIC || style == wxFONTSTYLE_SLANT)
        target.SetStyle(wxFontStyle(style));
    if (weight >= 1 && weight <= 1000)
        target.SetNumericWeight(int(weight));
    target.SetUnderlined(underlined);
    return true;
}

bool readFileNameElement(wxXmlNode* node, const wxString& name, wxFileName& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    wxString path, fullName;
    readAttribute(child, "path", path);
    readAttribute(child, "name", fullName);
    target = wxFileName(path, fullName);
    return true;
}

bool readGradientElement(wxXmlNode* node, const wxString& name, SBrush& target) {
    wxXmlNode* child = findChildElement(node, name);
    if (!child)
        return false;
    readColourElement(child, "start", target.firstColour);
    readColourElement(child, "end", target.secondColour);
    readAttributeBool(child, "ok", target.ok);
    return true;
}

void writePointElement(wxXmlNode* node, const wxString& name, const SPoint& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeAttributeDouble(child, "x", value.x);
    writeAttributeDouble(child, "y", value.y);
}

void writeSizeElement(wxXmlNode* node, const wxString& name, const SPoint& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeAttributeDouble(child, "width", value.x);
    writeAttributeDouble(child, "height", value.y);
}

void writeRectElement(wxXmlNode* node, const wxString& name, const SRect& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeAttributeDouble(child, "x", value.x);
    writeAttributeDouble(child, "y", value.y);
    writeAttributeDouble(child, "width", value.width);
    writeAttributeDouble(child, "height", value.height);
}

void writeBoxElement(wxXmlNode* node, const wxString& name, const SBox& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeAttributeDouble(child, "left", value.left);
    writeAttributeDouble(child, "top", value.top);
    writeAttributeDouble(child, "right", value.right);
    writeAttributeDouble(child, "bottom", value.bottom);
    writeAttributeDouble(child, "left-factor", value.leftFactor);
    writeAttributeDouble(child, "top-factor", value.topFactor);
    writeAttributeDouble(child, "right-factor", value.rightFactor);
    writeAttributeDouble(child, "bottom-factor", value.bottomFactor);
}

void writeIntPointElement(wxXmlNode* node, const wxString& name, int x, int y) {
    wxXmlNode* child = newXmlElement(node, name);
    writeAttributeInt(child, "x", x);
    writeAttributeInt(child, "y", y);
}

void writeColourElement(wxXmlNode* node, const wxString& name, const wxColour& value) {
    wxXmlNode* child = newXmlElement(node, name);
    const bool ok = value.IsOk();
    writeAttributeInt(child, "red", ok ? value.Red() : 0);
    writeAttributeInt(child, "green", ok ? value.Green() : 0);
    writeAttributeInt(child, "blue", ok ? value.Blue() : 0);
    writeAttributeInt(child, "alpha", ok ? value.Alpha() : 0);
}

void writeBrushElement(wxXmlNode* node, const wxString& name, const wxBrush& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeColourElement(child, "color", value.IsOk() ? value.GetColour() : wxColour());
    writeAttributeInt(child, "style", value.IsOk() ? int(value.GetStyle()) : int(wxBRUSHSTYLE_SOLID));
}

void writePenElement(wxXmlNode* node, const wxString& name, const wxPen& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeColourElement(child, "color", value.IsOk() ? value.GetColour() : wxColour());
    writeAttributeInt(child, "style", value.IsOk() ? int(value.GetStyle()) : int(wxPENSTYLE_SOLID));
    writeAttributeInt(child, "width", value.IsOk() ? value.GetWidth() : 1);
}

void writeFontElement(wxXmlNode* node, const wxString& name, const wxFont& value) {
    wxXmlNode* child = newXmlElement(node, name);
    const wxFont font = value.IsOk() ? value : *wxNORMAL_FONT;
    writeAttribute(child, "name", font.GetFaceName());
    writeAttributeInt(child, "pointsize", font.GetPointSize());
    writeAttributeInt(child, "style", int(font.GetStyle()));
    writeAttributeInt(child, "weight", font.GetNumericWeight());
    writeAttributeBool(child, "underlined", font.GetUnderlined());
}

void writeFileNameElement(wxXmlNode* node, const wxString& name, const wxFileName& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeAttribute(child, "path", value.GetPath(wxPATH_GET_VOLUME));
    writeAttribute(child, "name", value.GetFullName());
}

void writeGradientElement(wxXmlNode* node, const wxString& name, const SBrush& value) {
    wxXmlNode* child = newXmlElement(node, name);
    writeColourElement(child, "start", value.firstColour);
    writeColourElement(child, "end", value.secondColour);
    writeAttributeBool(child, "ok", value.ok);
}

CircleType circleTypeFromXml(const wxString& text) {
    if (text.IsSameAs("convex", false))
        return CIRCLE_CONVEX;
    if (text.IsSameAs("concav", false))
        return CIRCLE_CONCAV;
    throw wxutil::CWXError("CircleTypeFromXml. Unknwown type:" + text);
}

wxString circleTypeToXml(CircleType type) {
    switch (type) {
    case CIRCLE_CONVEX:
        return "convex";
    case CIRCLE_CONCAV:
        return "concav";
    }
    throw wxutil::CWXError("CircleTypeToXml. Unknwown type");
}

wxString arrangeTypeToString(ArrangeType type) {
    static const struct {
        const char16_t* key;
        const char16_t* text;
    } names[] = {
        {u"graphics.ArrangeType.Center", u"Center"},
        {u"graphics.ArrangeType.CenterVertical", u"Center (Vertical)"},
        {u"graphics.ArrangeType.CenterHorizontal", u"Center (Horizontal)"},
        {u"graphics.ArrangeType.Fitto", u"Fit to"},
        {u"graphics.ArrangeType.FittoVertical", u"Fit to (Vertical)"},
        {u"graphics.ArrangeType.FittoHorizontal", u"Fit to (Horizontal)"},
    };
    const int index = int(type);
    if (index < 0 || index > 5)
        throw wxutil::CWXError("ArrangeTypeToStr. Unknwown arrange type:");
    return tessel::toWxString(
        tessel::getStringLocalizer()->translate(tessel::String(names[index].key), tessel::String(names[index].text)));
}

} // namespace graphics
