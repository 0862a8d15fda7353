#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {

// Texts for users by translation key. Placeholders such as "%FILE%" stay in the texts;
// callers replace them after the lookup.
class IStringLocalizer : public virtual IBase {
public:
    virtual void clearTranslations() = 0;
    // The localiser asked for keys this one has no text for; none for no fallback.
    virtual void setFallback(const P<IStringLocalizer>& fallback) = 0;
    // Adds the key or replaces its text.
    virtual void setTranslation(const String& key, const String& text) = 0;
    // The key's text; an empty text counts, a null one does not. Without a text the
    // fallback answers, and without a fallback the default text is returned.
    virtual String translate(const String& key, const String& defaultText) = 0;
};

// The process-wide localiser, made empty and without fallback on first use.
P<IStringLocalizer>& getStringLocalizer();

// The process-wide localiser's text for the key, or the default text.
String localize(const String& key, const String& defaultText);

} // namespace tessel
