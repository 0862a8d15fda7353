#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>
#include <memory>

class TiXmlNode;

namespace tessel {

class CXmlProperty;

// Node kinds of the XML document model.
enum EXmlNodeType : int32_t {
    eXmlDocument = 0,
    eXmlElement = 1,
    eXmlComment = 2,
    eXmlUnknown = 3,
    eXmlText = 4,
    eXmlCData = 5,
    eXmlDeclaration = 6,
};

// A node of the XML document model: its kind, its value (an element's name, the text of
// a text, CDATA or comment node), its children and its properties (the attributes). The
// parent link is weak: it gives null once the parent is gone. Child names are matched
// ignoring case, property names exactly.
class CXmlNode : public CObject, public virtual IBase {
public:
    // A copy of a parsed TinyXML subtree, with the parsed line and column.
    CXmlNode(CXmlNode* parent, const TiXmlNode& node);
    // An empty node made in memory; line and column are -1.
    CXmlNode(CXmlNode* parent, int32_t type, const String& value);
    ~CXmlNode() override;
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    virtual P<CXmlNode> getParent();
    // The value, whatever the kind.
    virtual String getName();
    // The value of comment, text and CDATA nodes; empty for other kinds.
    virtual String getValue();
    // Changes comment, text and CDATA nodes only.
    virtual void setValue(const String& value);
    // The value of the first child; empty without children.
    virtual String getText();
    // Adds a text child when there is none, then sets the first child's value (a first
    // child that is an element stays as it is).
    virtual P<CXmlNode> setText(const String& text);
    virtual int32_t getColumn();
    virtual int32_t getLine();
    virtual P<CXmlNode> getChild(const String& name);
    // The children of that name in order; a null or empty name selects all of them.
    virtual P<IConstEnum> getChildren(const String& name = String());
    virtual P<CXmlNode> getFirstChild();
    virtual P<CXmlNode> addChild(int32_t type, const String& name);
    // Appends the node as it is; its parent link stays what it was. A node that holds
    // this one raises CInvalidArgError.
    virtual P<CXmlNode> addChild(CXmlNode* node);
    virtual P<IConstEnum> getProperties();
    virtual String getPropertyString(const String& name, const String& defaultValue);
    virtual int32_t getPropertyInt(const String& name, int32_t defaultValue);
    virtual int64_t getPropertyInt64(const String& name, int64_t defaultValue);
    virtual double getPropertyDouble(const String& name, double defaultValue);
    virtual bool getPropertyBool(const String& name, bool defaultValue);
    virtual P<CXmlNode> setProperty(const String& name, const String& value);
    virtual P<CXmlNode> setProperty(const String& name, int32_t value);
    virtual P<CXmlNode> setProperty(const String& name, double value);
    virtual P<CXmlNode> setProperty(const String& name, bool value);
    // Text literals go to the String form, not the bool one.
    P<CXmlNode> setProperty(const String& name, const char16_t* value) { return setProperty(name, String(value)); }
    P<CXmlNode> setProperty(const String& name, const char* value) { return setProperty(name, String(value)); }
    virtual void removeProperty(const String& name);
    // A deep copy with the same parent, properties included; line and column are -1.
    virtual P<CXmlNode> clone();

    // The node's kind (EXmlNodeType).
    int32_t getType() const { return m_type; }

private:
    bool contains(CXmlNode* node);
    CXmlProperty* findProperty(const String& name) const;
    CXmlProperty* findOrAddProperty(const String& name);
    void setParent(CXmlNode* parent);

    // Shared with the children; cleared when this node goes, so their links read null.
    std::shared_ptr<CXmlNode*> m_self;
    std::shared_ptr<CXmlNode*> m_parent;
    // Made on first use: most nodes of a loaded document have no children or no properties.
    IArray& children() const;
    IArray& properties() const;
    mutable P<IArray> m_children;
    mutable P<IArray> m_properties;
    int32_t m_type;
    String m_value;
    int32_t m_column = -1;
    int32_t m_line = -1;
};

} // namespace tessel
