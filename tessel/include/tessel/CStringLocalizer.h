#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/TSimpleHashTable.h"

namespace tessel {

// The table of translated texts. Every operation takes the localiser's lock; the fallback
// is asked with the lock held.
class CStringLocalizer : public CObject, public virtual IStringLocalizer {
public:
    CStringLocalizer();
    ~CStringLocalizer() override;
    CStringLocalizer(const CStringLocalizer&) = delete;
    CStringLocalizer& operator=(const CStringLocalizer&) = delete;

    void clearTranslations() override;
    // A fallback whose chain of fallbacks leads back to this localiser raises
    // CInvalidArgError: lookups would never end.
    void setFallback(const P<IStringLocalizer>& fallback) override;
    void setTranslation(const String& key, const String& text) override;
    String translate(const String& key, const String& defaultText) override;

private:
    P<IStringLocalizer> getFallback();

    TSimpleHashTable<String, String> m_translations;
    P<IStringLocalizer> m_fallback;
    P<IMutex> m_lock;
};

} // namespace tessel
