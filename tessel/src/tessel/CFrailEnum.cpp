#include "tessel/CFrailEnum.h"

#include "tessel/CException.h"

namespace tessel {

CFrailArrayTemplateBase::CFrailEnum::CFrailEnum(CFrailArrayStorage* storage) : m_storage(storage) {
    if (!m_storage)
        throw CInvalidArgError(u"no storage given", u"CFrailEnum::CFrailEnum");
}

bool CFrailArrayTemplateBase::CFrailEnum::hasMoreElements() {
    return m_position >= 0 && m_position < m_storage->getCount();
}

int32_t CFrailArrayTemplateBase::CFrailEnum::getCount() {
    return m_storage->getCount();
}

PFrail<IBase> CFrailArrayTemplateBase::CFrailEnum::next() {
    if (!hasMoreElements())
        throw CEndOfEnumError(this);
    return (*m_storage)[m_position++];
}

void CFrailArrayTemplateBase::CFrailEnum::reset() {
    m_position = 0;
}

P<IFrailEnum> newFrailEnum(CFrailArrayStorage* storage) {
    return make<CFrailArrayTemplateBase::CFrailEnum>(storage);
}

} // namespace tessel
