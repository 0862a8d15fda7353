#include "subtitle/CSubtitleException.h"

#include "tessel/IString.h"

namespace subtitle {

namespace {

tessel::String messageOrDefault(const tessel::String& message) {
    if (!message.get() || message->isNull() || message->isEmpty())
        return tessel::String(u"Unspecified error");
    return message;
}

} // namespace

CSubtitleException::CSubtitleException(const tessel::String& message)
    : tessel::CError(messageOrDefault(message), tessel::String(u"CSubtitleException")) {}

tessel::P<tessel::CException> CSubtitleException::clone() const {
    return tessel::make<CSubtitleException>(getMessage());
}

} // namespace subtitle
