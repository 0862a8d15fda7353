#pragma once

#include "tessel/IArray.h"
#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Named values: each name maps to one counted object (often a typed value such as
// CInt, a string, a URI, another value list or an array of value lists), or to none.
// Names are case-sensitive or not, as fixed when the list is made.
//
// Typed getters give the default for a missing name, for none and for a value of
// another kind; numbers convert between the numeric kinds (a double truncated toward
// zero when read as an integer), strings are never parsed and a bool is never a number.
class IValueList : public virtual IBase {
public:
    virtual bool isCaseSensitive() const = 0;
    // An entry exists, also when its value is none.
    virtual bool contains(const String& name) const = 0;
    virtual P<IBase> getValue(const String& name) const = 0;
    virtual bool getBool(const String& name, bool defaultValue) const = 0;
    virtual int32_t getInt(const String& name, int32_t defaultValue) const = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue) const = 0;
    virtual float getFloat(const String& name, float defaultValue) const = 0;
    virtual double getDouble(const String& name, double defaultValue) const = 0;
    // The default also for a stored null string.
    virtual String getString(const String& name, const String& defaultValue) const = 0;
    virtual P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const = 0;
    virtual P<IValueList> getValueList(const String& name, const P<IValueList>& defaultValue) const = 0;
    // A new array of the value lists in the array stored under the name (empty when there
    // is none); an element that is not a value list raises CCastError.
    virtual P<IArray> getValueListArray(const String& name) const = 0;

    // The setters answer true when the name was new, false when an entry's value was
    // replaced; a replaced entry keeps the name it was first stored with.
    virtual bool setValue(const String& name, IBase* value) = 0;
    virtual bool setInt(const String& name, int32_t value) = 0;
    virtual bool setInt64(const String& name, int64_t value) = 0;
    virtual bool setBool(const String& name, bool value) = 0;
    virtual bool setDouble(const String& name, double value) = 0;
    virtual bool setFloat(const String& name, float value) = 0;
    // Stores the string object itself.
    virtual bool setString(const String& name, const String& value) = 0;
    virtual bool setObject(const String& name, IBase* object) = 0;
    // Stores a new array holding the value-list face of each element (none for others).
    virtual bool setValueListArray(const String& name, const P<IArray>& lists) = 0;
    virtual bool remove(const String& name) = 0;
    virtual void clear() = 0;
    // The names as first stored; `next` past the last raises CEndOfEnumError.
    virtual P<IConstEnum> getNameEnum() const = 0;
    // A new list with the same case mode and the same value objects.
    virtual P<IValueList> clone() const = 0;
    // Makes this list a copy of the other, sharing its value objects.
    virtual void assign(const IValueList& other) = 0;
};

} // namespace tessel
