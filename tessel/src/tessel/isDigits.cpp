#include "tessel/isDigits.h"

#include "tessel/IString.h"

#include <cwctype>

namespace tessel {

bool isDigits(const String& text) {
    if (text->isEmpty())
        return false;
    IString::Position pos = IString::START;
    const int32_t length = text->getLength();
    for (int32_t i = 0; i < length; ++i) {
        const char32_t c = text->next(pos);
        if (c == 0)
            return i > 0;
        if (!std::iswdigit(static_cast<wint_t>(c)))
            return false;
    }
    return true;
}

} // namespace tessel
