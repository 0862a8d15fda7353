#include "tessel/CMultiEnum.h"

#include "tessel/CException.h"
#include "tessel/cast.h"

namespace tessel {

CMultiEnumWalk::CMultiEnumWalk() : m_subs(make<CArray>(10)) {}

void CMultiEnumWalk::add(IConstEnum* sub) {
    int32_t count = sub->getCount();
    m_subs->add(sub);
    if (count < 0)
        m_total = -1;
    else if (m_total >= 0)
        m_total += count;
}

IConstEnum* CMultiEnumWalk::advance() {
    if (m_current && !m_current->hasMoreElements()) {
        m_current = nullptr;
        ++m_index;
    }
    while (!m_current && m_index < m_subs->getSize()) {
        m_current = queryCast<IConstEnum>(m_subs->get(m_index));
        if (!m_current->hasMoreElements()) {
            m_current = nullptr;
            ++m_index;
        }
    }
    return m_current.get();
}

void CMultiEnumWalk::reset() {
    m_index = 0;
    m_current = nullptr;
    // The subs start over too, so that a reset walk yields everything again.
    for (int32_t i = 0; i < m_subs->getSize(); ++i)
        queryCast<IConstEnum>(m_subs->get(i))->reset();
}

namespace {

void checkSub(IBase* sub, const char16_t* method, IBase* multi) {
    if (!sub)
        throw CInvalidArgError(u"no enumeration given", method, multi);
}

} // namespace

void CMultiEnum::add(IEnum* sub) {
    checkSub(sub, u"CMultiEnum::add", this);
    if (!m_walk.canAdd())
        throw CInvalidObjectStateError(u"No more sub enums can be added to a multi enum after one of its IEnum "
                                       u"methods has been called.",
                                       this);
    m_walk.add(sub);
}

bool CMultiEnum::hasMoreElements() {
    m_walk.markUsed();
    return m_walk.advance() != nullptr;
}

int32_t CMultiEnum::getCount() {
    m_walk.markUsed();
    return m_walk.getTotal();
}

P<IBase> CMultiEnum::next() {
    return nextMutable();
}

void CMultiEnum::reset() {
    m_walk.markUsed();
    m_walk.reset();
}

P<IBase> CMultiEnum::nextMutable() {
    m_walk.markUsed();
    IConstEnum* current = m_walk.advance();
    if (!current)
        throw CEndOfEnumError(this);
    return checkedCast<IEnum>(current)->nextMutable();
}

void CConstMultiEnum::add(IConstEnum* sub) {
    checkSub(sub, u"CConstMultiEnum::add", this);
    if (!m_walk.canAdd())
        throw CInvalidObjectStateError(u"No more sub enums can be added to a multi enum after one of its IConstEnum "
                                       u"methods has been called.",
                                       this);
    m_walk.add(sub);
}

bool CConstMultiEnum::hasMoreElements() {
    m_walk.markUsed();
    return m_walk.advance() != nullptr;
}

int32_t CConstMultiEnum::getCount() {
    m_walk.markUsed();
    return m_walk.getTotal();
}

P<IBase> CConstMultiEnum::next() {
    m_walk.markUsed();
    IConstEnum* current = m_walk.advance();
    if (!current)
        throw CEndOfEnumError(this);
    return current->next();
}

void CConstMultiEnum::reset() {
    m_walk.markUsed();
    m_walk.reset();
}

} // namespace tessel
