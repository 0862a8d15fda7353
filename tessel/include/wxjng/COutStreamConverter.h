#pragma once

#include "tessel/CObject.h"
#include "tessel/IOutStream.h"

#include <wx/stream.h>

namespace wxjng {

// Lets the image savers write to a wx output stream, which it neither owns nor closes. A
// write the wx stream does not take in full raises CStreamError.
class COutStreamConverter : public tessel::CObject, public virtual tessel::IOutStream {
public:
    explicit COutStreamConverter(wxOutputStream& stream) : m_stream(stream) {}

    int64_t getPosition() override;
    int64_t getSize() override;
    // True when the wx stream is no longer usable.
    bool isClosed() override;
    void close() override {}
    tessel::P<tessel::IURI> getURI() override { return nullptr; }

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override {}

private:
    wxOutputStream& m_stream;
};

} // namespace wxjng
