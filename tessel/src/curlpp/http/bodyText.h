#pragma once

#include "tessel/CStringOutStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace curlpp::http {

// A seekable body decoded as UTF-8 from its start, its read position kept.
inline tessel::String seekableBodyText(tessel::ISeekableInStream* body) {
    int64_t position = body->getPosition();
    body->seek(0);
    auto text = tessel::make<tessel::CStringOutStream>();
    char buffer[1024];
    try {
        text->copyFrom(body, buffer, sizeof(buffer), nullptr);
    } catch (...) {
        body->seek(position);
        throw;
    }
    body->seek(position);
    return text->getStringFromUTF8();
}

} // namespace curlpp::http
