#include "tessel/CKeyTrigger.h"

#include "tessel/CArray.h"
#include "tessel/CKeyCombination.h"
#include "tessel/IString.h"

namespace tessel {

CKeyTrigger::CKeyTrigger(const String& name, const String& keyText, IBase* listener, bool owning,
                         KeyTriggerCallback callback, void* context)
    : m_name(name), m_combinations(make<CArray>(10)) {
    if (!keyText->isEmpty()) {
        IString::Position pos = IString::START;
        while (pos != IString::END) {
            P<IString> piece = keyText->nextToken(U',', pos);
            P<CKeyCombination> combination = make<CKeyCombination>(String(piece));
            m_combinations->add(combination.get());
        }
    }
    if (listener || callback)
        m_listeners.push_front(SKeyTriggerListener{PFrail<IBase>(listener, owning), callback, context});
}

CKeyTrigger::~CKeyTrigger() {
    m_listeners.clear();
    m_combinations = nullptr;
}

String CKeyTrigger::getName() {
    return m_name;
}

void CKeyTrigger::setEnabled(bool enabled) {
    m_enabled = enabled;
}

bool CKeyTrigger::isEnabled() {
    return m_enabled;
}

int32_t CKeyTrigger::getCombinationCount() {
    return m_combinations->getSize();
}

P<IKeyCombination> CKeyTrigger::getCombination(int32_t index) {
    return dynamic_cast<IKeyCombination*>(m_combinations->get(index));
}

int64_t CKeyTrigger::getTimeout() {
    return m_timeout;
}

KeyTriggerListenerList& CKeyTrigger::getListeners() {
    return m_listeners;
}

} // namespace tessel
