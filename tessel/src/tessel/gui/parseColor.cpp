#include "tessel/gui/parseColor.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace tessel::gui {

uint32_t parseColor(const String& text) {
    if (text->getLength() != 7 || text->charAt(0) != U'#')
        throw CParseError(u"Error parsing color value.");
    int32_t used = 0;
    const uint32_t value = parseUInt(String(text->slice(1, 7)), 16, &used);
    if (used != 6)
        throw CParseError(u"Error parsing color value.");
    return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}

} // namespace tessel::gui
