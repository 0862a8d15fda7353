#pragma once

#include "tessel/CObject.h"
#include "tessel/CVariantArray.h"
#include "tessel/IArray.h"
#include "tessel/IVariant.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <map>

namespace tessel {

// String keys, each with a variant, kept in the exact (case-sensitive) order of the
// keys: "A" and "a" are two keys. Values may be null.
class CVariantMap : public virtual IVariant, public CObject {
public:
    CVariantMap();
    // A deep copy: every value cloned, strings shared.
    CVariantMap(const CVariantMap& other);
    CVariantMap& operator=(const CVariantMap&) = delete;
    ~CVariantMap() override;

    // For each key in order: "Key: ", the key, "\n", "Value: ", the value's text, "\n".
    String asString() override;
    P<IVariant> clone() override;

    // Stores the value under the key, replacing (and releasing) a former value.
    void set(const String& key, IVariant* value);
    void setString(const String& key, const String& value);
    void setBool(const String& key, bool value);
    void setDouble(const String& key, double value);
    void setInt64(const String& key, long long value);

    // The value, none when the key is absent.
    P<IVariant> get(const String& key);
    bool contains(const String& key);
    // The typed getters give the default for an absent key, a null value or a value of
    // another kind; they never convert (an Int32 is not an Int64).
    String getString(const String& key, const String& defaultValue);
    bool getBool(const String& key, bool defaultValue);
    double getDouble(const String& key, double defaultValue);
    long long getInt64(const String& key, long long defaultValue);
    P<CVariantArray> getArray(const String& key, const P<CVariantArray>& defaultValue);
    P<CVariantMap> getMap(const String& key, const P<CVariantMap>& defaultValue);

    // 1 when an entry was removed, 0 when the key was absent.
    int remove(const String& key);
    // A new array of the key strings in ascending order.
    P<IArray> getKeys();

private:
    // The printer walks the entries in key order without a lookup per key.
    friend class CJsonPrinter;

    struct KeyLess {
        bool operator()(const String& a, const String& b) const;
    };
    // Removes the first element of m_values that is this very object.
    void dropValue(IVariant* value);
    IVariant* find(const String& key);

    // Each key points at a value that m_values holds; m_values lists every value once
    // for each key it is stored under, in the order they were set.
    std::map<String, IVariant*, KeyLess> m_index;
    P<IArray> m_values;
};

} // namespace tessel
