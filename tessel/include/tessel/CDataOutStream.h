#pragma once

#include "tessel/CObject.h"
#include "tessel/IResetableOutStream.h"
#include "tessel/ISeekableDataOutStream.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/ISeekableStream.h"
#include "tessel/P.h"

namespace tessel {

// Writes typed values to any output stream; the plain stream operations pass through.
// Markers and seeking reach the wrapped stream when it has them: only then do casts find
// the resettable and seekable interfaces, and without them those calls raise
// CMethodNotImplementedError.
class CDataOutStream : public CObject,
                       public virtual ISeekableDataOutStream,
                       public virtual ISeekableOutStream,
                       public virtual ISeekableStream {
public:
    explicit CDataOutStream(IOutStream* stream);

    bool queryDelegate(const std::type_info& type, IBase*& delegate, SDelegateChain*& delegates) override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;
    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    IResetableOutStream* resetable();
    ISeekableOutStream* seekable();

    P<IOutStream> m_stream;
    P<ISeekableOutStream> m_seekable;
    P<IResetableOutStream> m_resetable;
};

} // namespace tessel
