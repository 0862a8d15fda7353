#pragma once

#include "graphics/geometry.h"

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <map>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxXmlNode;

namespace graphics {

class IResourceOutputStore;
class IResourceInputStore;

// A typed extra-data value kept under a key.
class CXData : public tessel::CObject {
public:
    virtual void writeXml(wxXmlNode* node, IResourceOutputStore* store) = 0;
    virtual void readXml(wxXmlNode* node, IResourceInputStore* store) = 0;
    virtual wxString getTypeName() const = 0;
    virtual tessel::P<CXData> clone() const = 0;
    virtual bool isEmpty() const = 0;

    // An empty value of the type "int", "rect" or "string" (case matters); none otherwise.
    static tessel::P<CXData> createByTypeName(const wxString& typeName);
};

class CIntXData : public CXData {
public:
    explicit CIntXData(int value = 0) : m_value(value) {}
    int getValue() const { return m_value; }
    void writeXml(wxXmlNode* node, IResourceOutputStore* store) override;
    void readXml(wxXmlNode* node, IResourceInputStore* store) override;
    wxString getTypeName() const override { return "int"; }
    tessel::P<CXData> clone() const override;
    bool isEmpty() const override { return false; }

private:
    int m_value;
};

class CRectXData : public CXData {
public:
    explicit CRectXData(const SRect& value = SRect()) : m_value(value) {}
    SRect getValue() const { return m_value; }
    void writeXml(wxXmlNode* node, IResourceOutputStore* store) override;
    void readXml(wxXmlNode* node, IResourceInputStore* store) override;
    wxString getTypeName() const override { return "rect"; }
    tessel::P<CXData> clone() const override;
    // Any field exactly 0.
    bool isEmpty() const override;

private:
    SRect m_value;
};

class CStringXData : public CXData {
public:
    explicit CStringXData(const wxString& value = wxString()) : m_value(value) {}
    wxString getValue() const { return m_value; }
    void writeXml(wxXmlNode* node, IResourceOutputStore* store) override;
    void readXml(wxXmlNode* node, IResourceInputStore* store) override;
    wxString getTypeName() const override { return "string"; }
    tessel::P<CXData> clone() const override;
    bool isEmpty() const override { return m_value.empty(); }

private:
    wxString m_value;
};

CIntXData* asIntXData(tessel::IBase* object);
CRectXData* asRectXData(tessel::IBase* object);
CStringXData* asStringXData(tessel::IBase* object);

// Named extra data of a page. A key may hold null, which counts as missing.
class CXDatas : public tessel::CObject {
public:
    virtual void writeXml(wxXmlNode* node, IResourceOutputStore* store);
    virtual void readXml(wxXmlNode* node, IResourceInputStore* store);

    void set(const wxString& key, const tessel::P<CXData>& value);
    void setInt(const wxString& key, int value);
    void setRect(const wxString& key, const SRect& value);
    void setString(const wxString& key, const wxString& value);
    void remove(const wxString& key);
    bool has(const wxString& key) const;
    bool isEmpty() const;
    wxArrayString getKeys() const;
    int getInt(const wxString& key) const;
    SRect getRect(const wxString& key) const;
    wxString getString(const wxString& key) const;
    tessel::P<CXDatas> clone() const;

private:
    CXData* find(const wxString& key) const;

    std::map<wxString, tessel::P<CXData>> m_values;
};

} // namespace graphics
