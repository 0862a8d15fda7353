#include "minicrypt/hashlib/CAbstractHash.h"

#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstring>

namespace minicrypt::hashlib {

using namespace tessel;

void CAbstractHash::updateText(const String& text) {
    // The text as a zero-terminated UTF-8 text: what comes after a zero character is not fed.
    const String utf8 = toUTF8(text);
    const uint8_t* data = utf8->getData();
    const size_t length = data ? strnlen(reinterpret_cast<const char*>(data), size_t(utf8->getByteLength())) : 0;
    updateBytes(data, length);
}

void CAbstractHash::updateFromUri(const IURI& uri) {
    P<IInStream> stream = getStreamManager()->createInStream(uri, eShareRead);
    update(stream);
}

String CAbstractHash::getHexDigest() {
    static const char digits[] = "0123456789abcdef";
    P<CMemoryBlock> digest = getDigest();
    const uint8_t* bytes = digest->getData();
    const int32_t size = digest->getSize();
    std::u16string text;
    text.reserve(size_t(size) * 2);
    for (int32_t i = 0; i < size; ++i) {
        text.push_back(char16_t(digits[bytes[i] >> 4]));
        text.push_back(char16_t(digits[bytes[i] & 0x0F]));
    }
    return String(text.c_str());
}

} // namespace minicrypt::hashlib
