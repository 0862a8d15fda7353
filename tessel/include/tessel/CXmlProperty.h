#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

class TiXmlAttribute;

namespace tessel {

// One attribute of an XML document node. Numbers and booleans are kept as their text.
class CXmlProperty : public CObject, public virtual IBase {
public:
    CXmlProperty(const String& name, const String& value);
    // Name and value of a parsed attribute, from UTF-8.
    explicit CXmlProperty(const TiXmlAttribute& attribute);

    virtual String getName();
    virtual String getValue();
    // A property always has a value; the default is never used.
    virtual String getValue(const String& defaultValue);
    // The value read as a whole decimal number; the default when it is not one.
    virtual int32_t getInt(int32_t defaultValue);
    virtual int64_t getInt64(int64_t defaultValue);
    virtual double getDouble(double defaultValue);
    // A decimal value is true above 0; otherwise "true" or "false" in any case, else the
    // default.
    virtual bool getBool(bool defaultValue);
    virtual void setValue(const String& value);
    virtual void setInt(int32_t value);
    // Six digits after the point ("0.500000") when that text reads back as the same
    // value, else the shortest text that does ("1e-07").
    virtual void setDouble(double value);
    // "1" or "0".
    virtual void setBool(bool value);
    virtual P<CXmlProperty> clone();

private:
    String m_name;
    String m_value;
};

} // namespace tessel
