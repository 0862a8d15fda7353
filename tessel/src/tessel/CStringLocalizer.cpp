#include "tessel/CStringLocalizer.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

namespace tessel {

CStringLocalizer::CStringLocalizer() : m_lock(createMutex()) {}

CStringLocalizer::~CStringLocalizer() = default;

void CStringLocalizer::clearTranslations() {
    CMutexLock lock(m_lock);
    m_translations.clear();
}

P<IStringLocalizer> CStringLocalizer::getFallback() {
    CMutexLock lock(m_lock);
    return m_fallback;
}

void CStringLocalizer::setFallback(const P<IStringLocalizer>& fallback) {
    // Only localisers of this class can show their own fallbacks; the walk takes one
    // lock at a time, so it never waits while holding another.
    for (P<IStringLocalizer> link = fallback; link;) {
        if (link.get() == static_cast<IStringLocalizer*>(this))
            throw CInvalidArgError(u"fallback chain leads back to this localizer", u"setFallback", this);
        auto* table = queryCast<CStringLocalizer>(link.get());
        link = table ? table->getFallback() : nullptr;
    }
    // The new fallback is taken before the old one is let go, and not while a lookup uses it.
    P<IStringLocalizer> old;
    {
        CMutexLock lock(m_lock);
        old = m_fallback;
        m_fallback = fallback;
    }
}

void CStringLocalizer::setTranslation(const String& key, const String& text) {
    CMutexLock lock(m_lock);
    m_translations.put(key, text);
}

String CStringLocalizer::translate(const String& key, const String& defaultText) {
    CMutexLock lock(m_lock);
    auto* entry = m_translations.find(key);
    if (entry && !entry->value->isNull())
        return entry->value;
    if (m_fallback)
        return m_fallback->translate(key, defaultText);
    return defaultText;
}

} // namespace tessel
