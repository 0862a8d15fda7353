#pragma once

#include "tessel/CObject.h"
#include "tessel/IVariant.h"
#include "tessel/String.h"

#include <string>

namespace tessel {

class CVariantArray;
class CVariantMap;

// Writes a variant tree as JSON text, compact or indented with tabs, object members in
// ascending key order. Doubles that are not finite print as null.
class CJsonPrinter : public CObject {
public:
    explicit CJsonPrinter(bool pretty);
    ~CJsonPrinter() override;

    // The JSON text of the value; the null string for none or a value of no variant kind.
    String printValue(IVariant* value);

private:
    void print(IVariant* value, std::u16string& out);
    void printObject(CVariantMap* map, std::u16string& out);
    void printArray(CVariantArray* array, std::u16string& out);
    static void escape(const String& text, std::u16string& out);
    void unindent();

    bool m_pretty;
    std::u16string m_indent;
};

} // namespace tessel
