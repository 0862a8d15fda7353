#pragma once

#include "tessel/CObject.h"
#include "tessel/IResetableInStream.h"
#include "tessel/ISeekableDataInStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableStream.h"
#include "tessel/P.h"

namespace tessel {

// Reads typed values from any input stream; the plain stream operations pass through.
// The reader creates no objects: the caller passes the object to fill. Markers and
// seeking reach the wrapped stream when it has them: only then do casts find the
// resettable and seekable interfaces, and without them those calls raise
// CMethodNotImplementedError.
class CDataInStream : public CObject,
                      public virtual ISeekableDataInStream,
                      public virtual ISeekableInStream,
                      public virtual ISeekableStream {
public:
    explicit CDataInStream(IInStream* stream);

    bool queryDelegate(const std::type_info& type, IBase*& delegate, SDelegateChain*& delegates) override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;
    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    IResetableInStream* resetable();
    ISeekableInStream* seekable();

    P<IInStream> m_stream;
    P<ISeekableInStream> m_seekable;
    P<IResetableInStream> m_resetable;
};

} // namespace tessel
