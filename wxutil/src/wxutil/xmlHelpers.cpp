#include "wxutil/xmlHelpers.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IPathes.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "wxutil/wxStrings.h"

#include <wx/tokenzr.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

namespace wxutil {

namespace {

// The whole text as a double, read locale-independently.
bool parseWholeDouble(const wxString& text, double& value) {
    const std::string utf8 = toUtf8(text);
    if (utf8.empty())
        return false;
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

wxString formatted(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return wxString::FromAscii(buffer);
}

} // namespace

void appendChild(wxXmlNode* node, wxXmlNode* child) {
    if (node && child)
        node->AddChild(child);
}

wxXmlNode* findChildElement(wxXmlNode* node, const wxString& name) {
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child;
    return nullptr;
}

void findChildElements(wxXmlNode* node, const wxString& name, std::vector<wxXmlNode*>& out) {
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && (name.empty() || child->GetName() == name))
            out.push_back(child);
}

wxString getAttribute(wxXmlNode* node, const wxString& name, const wxString& defaultValue) {
    wxString value;
    if (node && node->GetAttribute(name, &value))
        return value;
    return defaultValue;
}

bool getAttributeBool(wxXmlNode* node, const wxString& name, bool defaultValue) {
    return getAttribute(node, name, defaultValue ? "true" : "false").CmpNoCase("true") == 0;
}

int getAttributeInt(wxXmlNode* node, const wxString& name, int defaultValue) {
    const std::string text = toUtf8(getAttribute(node, name, formatInt(defaultValue)));
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        value = 2147483647LL;
    return static_cast<int>(value);
}

double getAttributeDouble(wxXmlNode* node, const wxString& name, double defaultValue) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", defaultValue);
    wxString fallback = wxString::FromAscii(buffer);
    fallback.Replace(",", ".");
    const wxString text = getAttribute(node, name, fallback);
    double value = 0;
    if (!parseWholeDouble(text, value))
        throw tessel::CParseError(toTesselString("Error parsing double: '" + text + "'"));
    return value;
}

void setAttribute(wxXmlNode* node, const wxString& name, const wxString& text) {
    if (!node)
        return;
    while (node->DeleteAttribute(name)) {
    }
    if (!text.empty())
        node->AddAttribute(name, text);
}

void setAttributeBool(wxXmlNode* node, const wxString& name, bool value) {
    setAttribute(node, name, value ? "true" : "false");
}

void setAttributeInt(wxXmlNode* node, const wxString& name, int value) { setAttribute(node, name, formatInt(value)); }

void splitText(const wxString& text, wxArrayString& out, const wxString& delimiters) {
    out.Clear();
    wxStringTokenizer tokens(text, delimiters, wxTOKEN_DEFAULT);
    while (tokens.HasMoreTokens())
        out.Add(tokens.GetNextToken());
}

void splitMultiString(const char16_t* list, wxArrayString& out) {
    out.Clear();
    if (!list)
        return;
    // Entries are copied whole, whatever their length.
    for (const char16_t* entry = list; *entry;) {
        const char16_t* end = entry;
        while (*end)
            ++end;
        out.Add(toWx(tessel::fromWChar(entry, static_cast<int32_t>(end - entry))));
        entry = end + 1;
    }
}

wxString makeWildcard(const wxArrayString& extensions) {
    wxString result;
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (i)
            result += ";";
        result += "*" + extensions[i];
    }
    return result;
}

wxString formatInt(int value) { return formatted("%d", value); }

wxString formatDouble(double value) {
    char buffer[512];
    const int written = std::snprintf(buffer, sizeof buffer, "%f", value);
    if (written < 0)
        return wxString();
    std::string text(buffer, std::min<size_t>(size_t(written), sizeof buffer - 1));
    const char* point = nl_langinfo(RADIXCHAR);
    if (point && *point && std::strcmp(point, ".") != 0) {
        const std::string from(point);
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, from.size(), ".");
    }
    for (char& c : text)
        if (c == ',')
            c = '.';
    return wxString::FromUTF8(text.data(), text.size());
}

double parseDoubleOr(const wxString& text, double defaultValue) {
    double value = 0;
    return parseWholeDouble(text, value) ? value : defaultValue;
}

wxString formatDuration(int seconds, bool withHours) {
    int minutes = seconds / 60;
    const int secondsPart = seconds % 60;
    int hours = 0;
    if (minutes < 1) {
        minutes = 0;
    } else if (withHours) {
        hours = minutes / 60;
        minutes = minutes % 60;
        if (hours < 1)
            hours = 0;
    }
    char buffer[64];
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%02d%s%02d%s%02d", hours, ":", minutes, ":", secondsPart);
    else
        std::snprintf(buffer, sizeof buffer, "%02d%s%02d", minutes, ":", secondsPart);
    return wxString::FromAscii(buffer);
}

char* toNewUtf8(const wxString& text) {
    const std::string utf8 = toUtf8(text);
    char* result = new char[utf8.size() + 1];
    std::memcpy(result, utf8.c_str(), utf8.size() + 1);
    return result;
}

wxString pathToUriText(const wxString& path) {
    tessel::P<tessel::IURI> uri = tessel::getPathes()->toURI(toTesselString(path));
    return uri ? toWx(uri->toString()) : wxString();
}

wxString uriTextToPath(const wxString& uriText) {
    const tessel::CURI uri(toTesselString(uriText));
    return toWx(tessel::getPathes()->toNativePath(uri, false));
}

} // namespace wxutil
