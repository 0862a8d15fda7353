#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/IMultipartInStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/IStreamMarker.h"
#include "tessel/P.h"

#include <cstdint>
#include <vector>

namespace tessel {

// Several windows on other streams read as one stream, without copying them, for example
// an upload body of a text head, a file and a closing text. Going back works only where
// a part's stream can seek or has not yet passed the place. Used by one thread at a time.
class CMultipartInStream : public CObject,
                           public virtual IInStream,
                           public virtual ISeekableInStream,
                           public virtual IMultipartInStream {
public:
    // One window: `length` bytes from `start` of a stream.
    class CPart : public CObject {
    public:
        CPart(IInStream* stream, int64_t start, int64_t length);

        IInStream* getStream() const { return m_stream; }
        int64_t getStart() const { return m_start; }
        int64_t getLength() const { return m_length; }

        // Puts the stream at `offset` inside the window: by seeking, or by skipping
        // forward where the stream cannot seek.
        void makeCurrent(int64_t offset);
        // At most what is left of the window.
        int32_t read(void* buffer, int32_t count);
        int32_t skip(int32_t count);
        // The window is used up, or its stream ended before the window did.
        bool isEnd();
        int64_t getOffset();

    private:
        int32_t remaining(int32_t count);

        P<IInStream> m_stream;
        int64_t m_start;
        int64_t m_length;
    };

    // A position of the multipart stream, restored by seeking back to it.
    class CMarker : public CObject, public virtual IStreamMarker {
    public:
        explicit CMarker(int64_t position) : m_position(position) {}
        int64_t getPosition() const { return m_position; }

    private:
        int64_t m_position;
    };

    CMultipartInStream();
    ~CMultipartInStream() override;

    int32_t getPartCount() const;
    // CInvalidArgError for an index outside the parts.
    P<CPart> getPart(int32_t index) const;

    void addPart(IInStream* stream, int64_t start, int64_t length) override;
    void addPart(IInStream* stream) override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // "Not enough data to read" (a CException) when the parts end first; what was there
    // stays read.
    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    // A position past the size is ignored; the size itself is the end of the last part.
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    void ensureCurrent();
    void makeCurrent(int32_t index, int64_t offset);
    int32_t transfer(uint8_t* buffer, int32_t count, bool exact, const char16_t* method);

    std::vector<P<CPart>> m_parts;
    int32_t m_current = -1;
};

} // namespace tessel
