#pragma once

#include "tessel/CObject.h"
#include "tessel/CValueList.h"
#include "tessel/IObservableValueList.h"
#include "tessel/TFrailArray.h"

namespace tessel {

// A value list with listeners, called the last added first. It takes no lock: it
// belongs to one thread at a time.
class CObservableValueList : public CObject, public virtual IObservableValueList {
public:
    // True keeps names case-sensitive; false folds them.
    explicit CObservableValueList(bool caseSensitive);
    // A list with a copy of the values and no listeners.
    explicit CObservableValueList(const IValueList& values);
    CObservableValueList(const CObservableValueList&) = delete;
    CObservableValueList& operator=(const CObservableValueList&) = delete;

    void addListener(IValueListListener* listener) override;
    void addFrailListener(IValueListListener* listener) override;
    bool removeListener(IValueListListener* listener) override;
    IObservableValueList& assign(const IObservableValueList& other) override;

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
    // Tells the listeners valueAdded or valueChanged.
    bool setValue(const String& name, IBase* value) override;
    bool setInt(const String& name, int32_t value) override;
    bool setInt64(const String& name, int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setString(const String& name, const String& value) override;
    bool setObject(const String& name, IBase* object) override;
    bool setValueListArray(const String& name, const P<IArray>& lists) override;
    // Tells the listeners valueRemoved when there was a value.
    bool remove(const String& name) override;
    // Tells the listeners valuesCleared.
    void clear() override;
    P<IConstEnum> getNameEnum() const override;
    // A new observable list with the same values and no listeners.
    P<IValueList> clone() const override;
    void assign(const IValueList& other) override;

private:
    template <class F> void notify(F call);

    // Counted apart, so that a name enumeration handed out keeps it alive.
    P<CValueList> m_values;
    TFrailArray<IValueListListener> m_listeners;
};

} // namespace tessel
