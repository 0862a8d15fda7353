#include "tessel/IStringLocalizer.h"

namespace tessel {

String localize(const String& key, const String& defaultText) {
    P<IStringLocalizer> localizer = getStringLocalizer();
    if (!localizer)
        return defaultText;
    return localizer->translate(key, defaultText);
}

} // namespace tessel
