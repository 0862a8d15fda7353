#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/P.h"

namespace curlpp::http {

// Hands an upload body through to libcurl, holding the caller's stream meanwhile.
class CHTTPInStream : public tessel::CObject, public virtual tessel::IInStream {
public:
    explicit CHTTPInStream(tessel::IInStream* stream);
    ~CHTTPInStream() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    tessel::P<tessel::IURI> getURI() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

private:
    tessel::P<tessel::IInStream> m_stream;
};

} // namespace curlpp::http
