#pragma once

#include "tessel/IValueList.h"

namespace tessel {

class IObservableValueList;

// Hears of the changes made to an observable value list through its own setValue,
// remove and clear.
class IValueListListener : public virtual IBase {
public:
    // An existing value was replaced.
    virtual void valueChanged(IObservableValueList* list, const String& name) = 0;
    // A value was stored under a new name.
    virtual void valueAdded(IObservableValueList* list, const String& name) = 0;
    virtual void valueRemoved(IObservableValueList* list, const String& name) = 0;
    virtual void valuesCleared(IObservableValueList* list) = 0;
};

// A value list that tells listeners when a value is set or removed through setValue and
// remove, or the list is cleared. The typed setters and assign tell nobody.
class IObservableValueList : public virtual IValueList {
public:
    // With a reference, kept until the listener is removed.
    virtual void addListener(IValueListListener* listener) = 0;
    // Without a reference: the listener removes itself before it goes.
    virtual void addFrailListener(IValueListListener* listener) = 0;
    // Removes the listener's first entry, owning or not; false when it is not listed.
    virtual bool removeListener(IValueListListener* listener) = 0;
    using IValueList::assign;
    // Takes over the other list's values (not its listeners).
    virtual IObservableValueList& assign(const IObservableValueList& other) = 0;
};

} // namespace tessel
