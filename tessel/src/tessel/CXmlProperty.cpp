#include "tessel/CXmlProperty.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/numberText.h"
#include "tessel/stringConv.h"

#include <tinyxml.h>

namespace tessel {

CXmlProperty::CXmlProperty(const String& name, const String& value) : m_name(name), m_value(value) {}

CXmlProperty::CXmlProperty(const TiXmlAttribute& attribute)
    : m_name(fromUTF8(attribute.Name())), m_value(fromUTF8(attribute.Value())) {}

String CXmlProperty::getName() {
    return m_name;
}

String CXmlProperty::getValue() {
    return m_value;
}

String CXmlProperty::getValue(const String& defaultValue) {
    (void)defaultValue;
    return m_value;
}

int32_t CXmlProperty::getInt(int32_t defaultValue) {
    return parseIntOrDefault(m_value, defaultValue);
}

int64_t CXmlProperty::getInt64(int64_t defaultValue) {
    return parseInt64OrDefault(m_value, defaultValue);
}

double CXmlProperty::getDouble(double defaultValue) {
    return parseDoubleOr(m_value, defaultValue);
}

bool CXmlProperty::getBool(bool defaultValue) {
    try {
        return parseInt(m_value) > 0;
    } catch (const CParseError&) {
    }
    if (m_value->equalsNoCase("true"))
        return true;
    if (m_value->equalsNoCase("false"))
        return false;
    return defaultValue;
}

void CXmlProperty::setValue(const String& value) {
    m_value = value;
}

void CXmlProperty::setInt(int32_t value) {
    m_value = intToString(value);
}

void CXmlProperty::setDouble(double value) {
    char buffer[400];
    formatStringC(buffer, sizeof buffer, "%f", value);
    String fixed = fromUTF8(buffer);
    // "%f" keeps six decimals only; a value it would change is written in full.
    try {
        if (parseDouble(fixed) == value) {
            m_value = fixed;
            return;
        }
    } catch (const CParseError&) {
    }
    m_value = doubleToString(value);
}

void CXmlProperty::setBool(bool value) {
    m_value = String(value ? u"1" : u"0");
}

P<CXmlProperty> CXmlProperty::clone() {
    return make<CXmlProperty>(m_name, m_value);
}

} // namespace tessel
