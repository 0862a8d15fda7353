#include "tessel/win32/win32Errors.h"

#include "tessel/CCPCharEncoding.h"
#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cerrno>
#include <cstring>

namespace tessel::win32 {

void throwWin32Error(int32_t code, const String& message, const IURI* uri) {
    if (code == ENOENT || code == ENOTDIR) {
        bool hasMessage = !message->isNull() && !message->isEmpty();
        if (uri && hasMessage)
            throw CFileNotFoundError(message, *uri);
        if (uri)
            throw CFileNotFoundError(*uri);
        if (hasMessage)
            throw CFileNotFoundError(message);
        throw CFileNotFoundError();
    }
    if (message->isNull())
        throw CError(getWin32ErrorText(code));
    throw CError(message->replace(String(u"%ERRORDESC%"), getWin32ErrorText(code)));
}

String getWin32ErrorText(int32_t code) {
    char buffer[256];
    // The GNU form: the text may be a static string rather than the buffer.
    const char* text = strerror_r(int(code), buffer, sizeof buffer);
    if (!text)
        return String(u"");
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    return fromUTF8(text, int32_t(length));
}

char16_t ansiCharToUtf16(char character) {
    return char16_t(CCPCharEncoding::byteToChar(static_cast<uint8_t>(character)));
}

} // namespace tessel::win32
