#include "graphics/CXData.h"

#include "graphics/xmlValues.h"

#include "tessel/cast.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

namespace graphics {

tessel::P<CXData> CXData::createByTypeName(const wxString& typeName) {
    if (typeName == "string")
        return tessel::make<CStringXData>();
    if (typeName == "rect")
        return tessel::make<CRectXData>();
    if (typeName == "int")
        return tessel::make<CIntXData>();
    return nullptr;
}

void CIntXData::writeXml(wxXmlNode* node, IResourceOutputStore*) {
    writeAttributeInt(node, "value", m_value);
}

void CIntXData::readXml(wxXmlNode* node, IResourceInputStore*) {
    long value = m_value;
    if (readAttributeLong(node, "value", value) || node->HasAttribute("value"))
        m_value = int(value);
}

tessel::P<CXData> CIntXData::clone() const {
    return tessel::make<CIntXData>(m_value);
}

void CRectXData::writeXml(wxXmlNode* node, IResourceOutputStore*) {
    writeRectElement(node, "value", m_value);
}

void CRectXData::readXml(wxXmlNode* node, IResourceInputStore*) {
    readRectElement(node, "value", m_value);
}

tessel::P<CXData> CRectXData::clone() const {
    return tessel::make<CRectXData>(m_value);
}

bool CRectXData::isEmpty() const {
    return m_value.x == 0 || m_value.y == 0 || m_value.width == 0 || m_value.height == 0;
}

void CStringXData::writeXml(wxXmlNode* node, IResourceOutputStore*) {
    writeAttribute(node, "value", m_value);
}

void CStringXData::readXml(wxXmlNode* node, IResourceInputStore*) {
    readAttribute(node, "value", m_value);
}

tessel::P<CXData> CStringXData::clone() const {
    return tessel::make<CStringXData>(m_value);
}

CIntXData* asIntXData(tessel::IBase* object) {
    return tessel::queryCast<CIntXData>(object);
}

CRectXData* asRectXData(tessel::IBase* object) {
    return tessel::queryCast<CRectXData>(object);
}

CStringXData* asStringXData(tessel::IBase* object) {
    return tessel::queryCast<CStringXData>(object);
}

CXData* CXDatas::find(const wxString& key) const {
    auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : found->second.get();
}

void CXDatas::set(const wxString& key, const tessel::P<CXData>& value) {
    if (!value || value->isEmpty())
        m_values[key] = nullptr;
    else
        m_values[key] = value;
}

void CXDatas::setInt(const wxString& key, int value) {
    set(key, tessel::make<CIntXData>(value));
}

void CXDatas::setRect(const wxString& key, const SRect& value) {
    set(key, tessel::make<CRectXData>(value));
}

void CXDatas::setString(const wxString& key, const wxString& value) {
    set(key, tessel::make<CStringXData>(value));
}

void CXDatas::remove(const wxString& key) {
    auto found = m_values.find(key);
    if (found != m_values.end())
        found->second = nullptr;
}

bool CXDatas::has(const wxString& key) const {
    return find(key) != nullptr;
}

bool CXDatas::isEmpty() const {
    for (const auto& [key, value] : m_values)
        if (value)
            return false;
    return true;
}

wxArrayString CXDatas::getKeys() const {
    wxArrayString keys;
    for (const auto& [key, value] : m_values)
        if (value)
            keys.Add(key);
    return keys;
}

int CXDatas::getInt(const wxString& key) const {
    CIntXData* value = asIntXData(find(key));
    return value ? value->getValue() : 0;
}

SRect CXDatas::getRect(const wxString& key) const {
    CRectXData* value = asRectXData(find(key));
    return value ? value->getValue() : SRect();
}

wxString CXDatas::getString(const wxString& key) const {
    CStringXData* value = asStringXData(find(key));
    return value ? value->getValue() : wxString();
}

tessel::P<CXDatas> CXDatas::clone() const {
    tessel::P<CXDatas> copy = tessel::make<CXDatas>();
    for (const auto& [key, value] : m_values)
        if (value)
            copy->m_values[key] = value->clone();
    return copy;
}

namespace {

// An XML element name: a letter, "_" or ":" first, then letters, digits, ".", "-", "_"
// or ":"; characters beyond ASCII count as letters.
bool isXmlName(const wxString& name) {
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.length(); ++i) {
        const wxUniChar c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
                            c.GetValue() > 0x7f;
        const bool other = (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

} // namespace

void CXDatas::writeXml(wxXmlNode* node, IResourceOutputStore* store) {
    for (const auto& [key, value] : m_values) {
        if (!value)
            continue;
        // Such a key would make the whole document unreadable.
        if (!isXmlName(key)) {
            wxLogWarning("Extra data under the key \"%s\" is not written: the key is no XML name.", key);
            continue;
        }
        wxXmlNode* child = newXmlElement(node, key);
        writeAttribute(child, "type", value->getTypeName());
        value->writeXml(child, store);
    }
}

void CXDatas::readXml(wxXmlNode* node, IResourceInputStore* store) {
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        wxString type;
        readAttribute(child, "type", type);
        tessel::P<CXData> value = CXData::createByTypeName(type);
        if (!value)
            continue;
        value->readXml(child, store);
        m_values[child->GetName()] = value;
    }
}

} // namespace graphics
