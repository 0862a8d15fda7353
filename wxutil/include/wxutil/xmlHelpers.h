#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <vector>

// Helpers of the wx editors for their project and settings XML, for texts and numbers,
// and between paths and the URI texts stored in project files.
namespace wxutil {

void appendChild(wxXmlNode* node, wxXmlNode* child);
// Names compare case-sensitively; only element children count.
wxXmlNode* findChildElement(wxXmlNode* node, const wxString& name);
// Every child element of the name, or every child element for an empty name.
void findChildElements(wxXmlNode* node, const wxString& name, std::vector<wxXmlNode*>& out);

wxString getAttribute(wxXmlNode* node, const wxString& name, const wxString& defaultValue);
// True only for "true" in any letter case.
bool getAttributeBool(wxXmlNode* node, const wxString& name, bool defaultValue);
// The value's leading decimal integer; 0 without one.
int getAttributeInt(wxXmlNode* node, const wxString& name, int defaultValue);
// The value must be a whole number; otherwise tessel::CParseError.
double getAttributeDouble(wxXmlNode* node, const wxString& name, double defaultValue);
// An empty text leaves the attribute absent.
void setAttribute(wxXmlNode* node, const wxString& name, const wxString& text);
void setAttributeBool(wxXmlNode* node, const wxString& name, bool value);
void setAttributeInt(wxXmlNode* node, const wxString& name, int value);

// Tokens as wx's default tokenizing mode makes them.
void splitText(const wxString& text, wxArrayString& out, const wxString& delimiters);
// A list of zero-terminated UTF-16 texts ended by an empty one; null gives nothing.
void splitMultiString(const char16_t* list, wxArrayString& out);
// ".mp4", ".avi" -> "*.mp4;*.avi".
wxString makeWildcard(const wxArrayString& extensions);
wxString formatInt(int value);
// "%f" with "." as the decimal point whatever the locale.
wxString formatDouble(double value);
double parseDoubleOr(const wxString& text, double defaultValue);
// "mm:ss", or "hh:mm:ss" with hours when asked and there are any.
wxString formatDuration(int seconds, bool withHours);
// A new[] array of the UTF-8 bytes with a terminating zero; the caller deletes it.
char* toNewUtf8(const wxString& text);

// Through the system's path service.
wxString pathToUriText(const wxString& path);
wxString uriTextToPath(const wxString& uriText);

} // namespace wxutil
