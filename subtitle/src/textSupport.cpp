#include "textSupport.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace subtitle::detail {

std::string utf8Of(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return {};
    tessel::String utf8 = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

tessel::String stringOf(const std::string& utf8) {
    return tessel::wcharFromUTF8(utf8.c_str(), int32_t(utf8.size()));
}

} // namespace subtitle::detail
