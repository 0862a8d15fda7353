#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"

#include <wx/stream.h>

namespace wxjng {

// Lets the image loaders read a wx input stream, which it neither owns nor closes. Its
// URI is always "file:///c:/dummy/dummy.jng". Short reads are honoured: readExactly raises
// CEndOfStreamError, read answers what arrived.
class CStreamConverter : public tessel::CObject, public virtual tessel::IInStream {
public:
    explicit CStreamConverter(wxInputStream& stream) : m_stream(stream) {}

    int64_t getPosition() override;
    int64_t getSize() override;
    // True when the wx stream cannot be read.
    bool isClosed() override;
    void close() override {}
    tessel::P<tessel::IURI> getURI() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

private:
    wxInputStream& m_stream;
};

} // namespace wxjng
