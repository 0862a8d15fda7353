#include "freedbText.h"

#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/stringConv.h"

namespace freedb {

namespace detail {

std::u16string wideOf(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return std::u16string();
    tessel::String wide = tessel::toWChar(text);
    return std::u16string(reinterpret_cast<const char16_t*>(wide->getData()), size_t(wide->getByteLength() / 2));
}

tessel::String stringOf(const std::u16string& text) {
    return tessel::fromWChar(text.c_str(), int32_t(text.size()));
}

std::string utf8Of(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return std::string();
    tessel::String utf8 = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

tessel::String fromUtf8(const char* text) {
    return tessel::wcharFromUTF8(text ? text : "");
}

tessel::String fromUtf8(const std::string& text) {
    return tessel::wcharFromUTF8(text.data(), int32_t(text.size()));
}

} // namespace detail

tessel::String timeoutText() {
    return tessel::localize(tessel::String(u"freedb.CFreeDBCommand.Timeout"),
                            tessel::String(u"The freedb server did not answer in time."));
}

tessel::String invalidReplyText() {
    return tessel::localize(tessel::String(u"freedb.CFreeDBCommand.ServerInvalidReply"),
                            tessel::String(u"The server returned an invalid reply."));
}

tessel::String serverErrorText(int32_t code) {
    return tessel::String::replaceAll(
        tessel::localize(tessel::String(u"freedb.CFreeDBCommand.ServerErrorReply"),
                         tessel::String(u"The server returned an error message (code %CODE%).")),
        tessel::String(u"%CODE%"), detail::fromUtf8(std::to_string(code)));
}

} // namespace freedb
