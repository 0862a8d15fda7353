#include "tessel/CXmlNode.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CXmlProperty.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <tinyxml.h>

namespace tessel {

namespace {

int32_t typeOf(const TiXmlNode& node) {
    switch (node.Type()) {
    case TiXmlNode::TINYXML_DOCUMENT:
        return eXmlDocument;
    case TiXmlNode::TINYXML_ELEMENT:
        return eXmlElement;
    case TiXmlNode::TINYXML_COMMENT:
        return eXmlComment;
    case TiXmlNode::TINYXML_TEXT:
        return node.ToText()->CDATA() ? eXmlCData : eXmlText;
    case TiXmlNode::TINYXML_DECLARATION:
        return eXmlDeclaration;
    default:
        return eXmlUnknown;
    }
}

bool hasValue(int32_t type) {
    return type == eXmlComment || type == eXmlText || type == eXmlCData;
}

CXmlNode* nodeAt(IArray& nodes, int32_t index) {
    return dynamic_cast<CXmlNode*>(nodes.get(index));
}

CXmlProperty* propertyAt(IArray& properties, int32_t index) {
    return dynamic_cast<CXmlProperty*>(properties.get(index));
}

bool selectsAll(const String& name) {
    return name->isNull() || name->isEmpty();
}

} // namespace

CXmlNode::CXmlNode(CXmlNode* parent, const TiXmlNode& node)
    : m_self(std::make_shared<CXmlNode*>(this)),
      m_type(typeOf(node)), m_value(fromUTF8(node.Value())), m_column(node.Column()), m_line(node.Row()) {
    setParent(parent);
    // The arrays are sized once: adding one by one grows them by a small step at a time.
    int32_t count = 0;
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
        ++count;
    if (count > 0)
        children().setSize(count);
    int32_t index = 0;
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        P<CXmlNode> copy = make<CXmlNode>(this, *child);
        children().set(index++, copy.get());
    }
    if (const TiXmlElement* element = node.ToElement()) {
        count = 0;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            ++count;
        if (count > 0)
            properties().setSize(count);
        index = 0;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            P<CXmlProperty> property = make<CXmlProperty>(*attribute);
            properties().set(index++, property.get());
        }
    }
}

CXmlNode::CXmlNode(CXmlNode* parent, int32_t type, const String& value)
    : m_self(std::make_shared<CXmlNode*>(this)),
      m_type(type), m_value(value) {
    setParent(parent);
}

IArray& CXmlNode::children() const {
    if (!m_children)
        m_children = make<CArray>(10);
    return *m_children;
}

IArray& CXmlNode::properties() const {
    if (!m_properties)
        m_properties = make<CArray>(10);
    return *m_properties;
}

CXmlNode::~CXmlNode() {
    *m_self = nullptr;
}

void CXmlNode::setParent(CXmlNode* parent) {
    if (parent)
        m_parent = parent->m_self;
}

P<CXmlNode> CXmlNode::getParent() {
    return m_parent ? P<CXmlNode>(*m_parent) : nullptr;
}

String CXmlNode::getName() {
    return m_value;
}

String CXmlNode::getValue() {
    return hasValue(m_type) ? m_value : String(u"");
}

void CXmlNode::setValue(const String& value) {
    if (hasValue(m_type))
        m_value = value;
}

String CXmlNode::getText() {
    P<CXmlNode> first = getFirstChild();
    return first ? first->getValue() : String(u"");
}

P<CXmlNode> CXmlNode::setText(const String& text) {
    if (children().getSize() == 0)
        addChild(eXmlText, String(u""));
    getFirstChild()->setValue(text);
    return this;
}

int32_t CXmlNode::getColumn() {
    return m_column;
}

int32_t CXmlNode::getLine() {
    return m_line;
}

P<CXmlNode> CXmlNode::getChild(const String& name) {
    int32_t count = children().getSize();
    for (int32_t i = 0; i < count; ++i) {
        CXmlNode* child = nodeAt(children(), i);
        if (selectsAll(name) || child->m_value->equalsNoCase(name))
            return child;
    }
    return nullptr;
}

P<IConstEnum> CXmlNode::getChildren(const String& name) {
    P<CArray> selected = make<CArray>(10);
    int32_t count = children().getSize();
    for (int32_t i = 0; i < count; ++i) {
        CXmlNode* child = nodeAt(children(), i);
        if (selectsAll(name) || child->m_value->equalsNoCase(name))
            selected->add(child);
    }
    return selected->getConstEnum();
}

P<CXmlNode> CXmlNode::getFirstChild() {
    return children().getSize() > 0 ? nodeAt(children(), 0) : nullptr;
}

P<CXmlNode> CXmlNode::addChild(int32_t type, const String& name) {
    P<CXmlNode> child = make<CXmlNode>(this, type, name);
    children().add(child.get());
    return child;
}

P<CXmlNode> CXmlNode::addChild(CXmlNode* node) {
    // A node inside its own subtree would make a tree without end.
    if (node && node->contains(this))
        throw CInvalidArgError(u"node", u"CXmlNode::addChild", this);
    if (node)
        children().add(node);
    return node;
}

bool CXmlNode::contains(CXmlNode* node) {
    if (node == this)
        return true;
    int32_t count = children().getSize();
    for (int32_t i = 0; i < count; ++i) {
        if (nodeAt(children(), i)->contains(node))
            return true;
    }
    return false;
}

P<IConstEnum> CXmlNode::getProperties() {
    return properties().getConstEnum();
}

CXmlProperty* CXmlNode::findProperty(const String& name) const {
    int32_t count = properties().getSize();
    for (int32_t i = 0; i < count; ++i) {
        CXmlProperty* property = propertyAt(properties(), i);
        if (property->getName()->equals(name))
            return property;
    }
    return nullptr;
}

CXmlProperty* CXmlNode::findOrAddProperty(const String& name) {
    if (CXmlProperty* property = findProperty(name))
        return property;
    P<CXmlProperty> property = make<CXmlProperty>(name, String(u""));
    properties().add(property.get());
    return property.get();
}

String CXmlNode::getPropertyString(const String& name, const String& defaultValue) {
    CXmlProperty* property = findProperty(name);
    return property ? property->getValue() : defaultValue;
}

int32_t CXmlNode::getPropertyInt(const String& name, int32_t defaultValue) {
    CXmlProperty* property = findProperty(name);
    return property ? property->getInt(defaultValue) : defaultValue;
}

int64_t CXmlNode::getPropertyInt64(const String& name, int64_t defaultValue) {
    CXmlProperty* property = findProperty(name);
    return property ? property->getInt64(defaultValue) : defaultValue;
}

double CXmlNode::getPropertyDouble(const String& name, double defaultValue) {
    CXmlProperty* property = findProperty(name);
    return property ? property->getDouble(defaultValue) : defaultValue;
}

bool CXmlNode::getPropertyBool(const String& name, bool defaultValue) {
    CXmlProperty* property = findProperty(name);
    return property ? property->getBool(defaultValue) : defaultValue;
}

P<CXmlNode> CXmlNode::setProperty(const String& name, const String& value) {
    findOrAddProperty(name)->setValue(value);
    return this;
}

P<CXmlNode> CXmlNode::setProperty(const String& name, int32_t value) {
    findOrAddProperty(name)->setInt(value);
    return this;
}

P<CXmlNode> CXmlNode::setProperty(const String& name, double value) {
    findOrAddProperty(name)->setDouble(value);
    return this;
}

P<CXmlNode> CXmlNode::setProperty(const String& name, bool value) {
    findOrAddProperty(name)->setBool(value);
    return this;
}

void CXmlNode::removeProperty(const String& name) {
    if (CXmlProperty* property = findProperty(name))
        properties().remove(property);
}

P<CXmlNode> CXmlNode::clone() {
    P<CXmlNode> copy = make<CXmlNode>(nullptr, m_type, m_value);
    copy->m_parent = m_parent;
    int32_t count = children().getSize();
    for (int32_t i = 0; i < count; ++i) {
        P<CXmlNode> child = nodeAt(children(), i)->clone();
        // The copied children belong to the copy, not to this node.
        child->m_parent = copy->m_self;
        copy->children().add(child.get());
    }
    count = properties().getSize();
    for (int32_t i = 0; i < count; ++i) {
        P<CXmlProperty> property = propertyAt(properties(), i)->clone();
        copy->properties().add(property.get());
    }
    return copy;
}

} // namespace tessel
