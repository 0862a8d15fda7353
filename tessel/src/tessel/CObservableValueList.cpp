#include "tessel/CObservableValueList.h"

#include "tessel/CException.h"
#include "tessel/cast.h"

namespace tessel {

CObservableValueList::CObservableValueList(bool caseSensitive) : m_values(make<CValueList>(caseSensitive)) {}

CObservableValueList::CObservableValueList(const IValueList& values) : m_values(make<CValueList>(values)) {}

// Last to first. A listener may remove itself (or later ones) during its call; indexes
// that are gone by their turn are passed over.
template <class F> void CObservableValueList::notify(F call) {
    CFrailArrayStorage& entries = *m_listeners.getStorage();
    for (int32_t i = entries.getCount() - 1; i >= 0; --i) {
        if (i >= entries.getCount())
            continue;
        P<IValueListListener> listener(checkedCast<IValueListListener>(entries[i].get()));
        call(listener.get());
    }
}

void CObservableValueList::addListener(IValueListListener* listener) {
    if (!listener)
        throw CInvalidArgError(u"no listener given", u"CObservableValueList::addListener", this);
    m_listeners.add(listener, true);
}

void CObservableValueList::addFrailListener(IValueListListener* listener) {
    if (!listener)
        throw CInvalidArgError(u"no listener given", u"CObservableValueList::addFrailListener", this);
    m_listeners.add(listener, false);
}

bool CObservableValueList::removeListener(IValueListListener* listener) {
    return m_listeners.remove(listener);
}

IObservableValueList& CObservableValueList::assign(const IObservableValueList& other) {
    m_values->assign(other);
    return *this;
}

void CObservableValueList::assign(const IValueList& other) {
    m_values->assign(other);
}

bool CObservableValueList::isCaseSensitive() const {
    return m_values->isCaseSensitive();
}

bool CObservableValueList::contains(const String& name) const {
    return m_values->contains(name);
}

P<IBase> CObservableValueList::getValue(const String& name) const {
    return m_values->getValue(name);
}

bool CObservableValueList::getBool(const String& name, bool defaultValue) const {
    return m_values->getBool(name, defaultValue);
}

int32_t CObservableValueList::getInt(const String& name, int32_t defaultValue) const {
    return m_values->getInt(name, defaultValue);
}

int64_t CObservableValueList::getInt64(const String& name, int64_t defaultValue) const {
    return m_values->getInt64(name, defaultValue);
}

float CObservableValueList::getFloat(const String& name, float defaultValue) const {
    return m_values->getFloat(name, defaultValue);
}

double CObservableValueList::getDouble(const String& name, double defaultValue) const {
    return m_values->getDouble(name, defaultValue);
}

String CObservableValueList::getString(const String& name, const String& defaultValue) const {
    return m_values->getString(name, defaultValue);
}

P<IURI> CObservableValueList::getURI(const String& name, const P<IURI>& defaultValue) const {
    return m_values->getURI(name, defaultValue);
}

P<IValueList> CObservableValueList::getValueList(const String& name, const P<IValueList>& defaultValue) const {
    return m_values->getValueList(name, defaultValue);
}

P<IArray> CObservableValueList::getValueListArray(const String& name) const {
    return m_values->getValueListArray(name);
}

bool CObservableValueList::setValue(const String& name, IBase* value) {
    bool added = m_values->setValue(name, value);
    if (added)
        notify([this, &name](IValueListListener* listener) { listener->valueAdded(this, name); });
    else
        notify([this, &name](IValueListListener* listener) { listener->valueChanged(this, name); });
    return added;
}

bool CObservableValueList::setInt(const String& name, int32_t value) {
    return m_values->setInt(name, value);
}

bool CObservableValueList::setInt64(const String& name, int64_t value) {
    return m_values->setInt64(name, value);
}

bool CObservableValueList::setBool(const String& name, bool value) {
    return m_values->setBool(name, value);
}

bool CObservableValueList::setDouble(const String& name, double value) {
    return m_values->setDouble(name, value);
}

bool CObservableValueList::setFloat(const String& name, float value) {
    return m_values->setFloat(name, value);
}

bool CObservableValueList::setString(const String& name, const String& value) {
    return m_values->setString(name, value);
}

bool CObservableValueList::setObject(const String& name, IBase* object) {
    return m_values->setObject(name, object);
}

bool CObservableValueList::setValueListArray(const String& name, const P<IArray>& lists) {
    return m_values->setValueListArray(name, lists);
}

bool CObservableValueList::remove(const String& name) {
    if (!m_values->remove(name))
        return false;
    notify([this, &name](IValueListListener* listener) { listener->valueRemoved(this, name); });
    return true;
}

void CObservableValueList::clear() {
    m_values->clear();
    notify([this](IValueListListener* listener) { listener->valuesCleared(this); });
}

P<IConstEnum> CObservableValueList::getNameEnum() const {
    return m_values->getNameEnum();
}

P<IValueList> CObservableValueList::clone() const {
    return make<CObservableValueList>(static_cast<const IValueList&>(*m_values));
}

} // namespace tessel
