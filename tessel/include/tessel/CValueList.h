#pragma once

#include "tessel/CObject.h"
#include "tessel/IValueList.h"
#include "tessel/TSimpleHashTable.h"

#include <vector>

namespace tessel {

class CValueList : public CObject, public virtual IValueList {
public:
    struct Entry {
        // The name as first stored.
        String name;
        P<IBase> value;
    };

    // Enumerates the names, in bucket order. It takes its names from the table when made
    // and on `reset`, and keeps the list alive, so a change of the list never leaves it
    // pointing into freed entries.
    class CNameEnum : public CObject, public virtual IConstEnum {
    public:
        explicit CNameEnum(const CValueList* list);
        bool hasMoreElements() override;
        int32_t getCount() override;
        P<IBase> next() override;
        void reset() override;

    private:
        P<CValueList> m_list;
        std::vector<String> m_names;
        size_t m_next = 0;
    };

    explicit CValueList(bool caseSensitive);
    explicit CValueList(const IValueList& other);
    CValueList(const CValueList& other) : CValueList(static_cast<const IValueList&>(other)) {}
    CValueList& operator=(const CValueList&) = delete;

    // The string stored under the name; the null string when there is none.
    String getString(const String& name) const;

    bool isCaseSensitive() const override;
    bool contains(const String& name) const override;
    P<IBase> getValue(const String& name) const override;
    bool getBool(const String& name, bool defaultValue) const override;
    int32_t getInt(const String& name, int32_t defaultValue) const override;
    int64_t getInt64(const String& name, int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
    P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const override;
    P<IValueList> getValueList(const String& name, const P<IValueList>& defaultValue) const override;
    P<IArray> getValueListArray(const String& name) const override;
    bool setValue(const String& name, IBase* value) override;
    bool setInt(const String& name, int32_t value) override;
    bool setInt64(const String& name, int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setString(const String& name, const String& value) override;
    bool setObject(const String& name, IBase* object) override;
    bool setValueListArray(const String& name, const P<IArray>& lists) override;
    bool remove(const String& name) override;
    void clear() override;
    P<IConstEnum> getNameEnum() const override;
    P<IValueList> clone() const override;
    void assign(const IValueList& other) override;

private:
    String lookupKey(const String& name) const;

    TSimpleHashTable<String, Entry> m_table{0, 0.8, 2.0};
    bool m_caseSensitive;
};

} // namespace tessel
