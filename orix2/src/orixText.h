#pragma once

#include "orix2/orix2.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

namespace orix2::utils {

// The library's text as a String; none gives the empty text.
inline tessel::String fromOrixText(const ORIX_WCHAR* text) {
    return text ? tessel::fromWChar(text) : tessel::String(u"");
}

// A String as zero-terminated UTF-16 for the library; the holder keeps the characters alive.
class COrixText {
public:
    explicit COrixText(const tessel::String& text) : m_text(tessel::toTerminatedWChar(text)) {}
    const ORIX_WCHAR* get() const {
        const uint8_t* data = m_text->getData();
        return data ? reinterpret_cast<const ORIX_WCHAR*>(data) : u"";
    }

private:
    tessel::String m_text;
};

} // namespace orix2::utils
