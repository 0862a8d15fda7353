#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IResetableIOStream.h"
#include "tessel/IResetableInStream.h"
#include "tessel/IStreamManager.h"
#include "tessel/IStreamMarker.h"
#include "tessel/IURI.h"
#include "tessel/P.h"

#include <cstdint>
#include <vector>

namespace tessel {

// Makes any input stream resettable. While at least one marker lives, every byte read
// from the base stream is also written to a private temporary file, and a reset
// replays from there; without markers it reads straight from the base and records
// nothing. The last marker to go ends the recording and deletes the file, so callers
// finish re-reading before they let go of it. Usable from several threads.
class CResetableInStreamEmulator : public CObject, public virtual IResetableInStream {
public:
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
        virtual P<IStreamMarker> getRecordingMarker() = 0;
    };

    class CMarker : public CObject, public virtual IMarker {
    public:
        CMarker(CResetableInStreamEmulator* emulator, int64_t position, P<IStreamMarker> recordingMarker);
        ~CMarker() override;
        int64_t getPosition() override { return m_position; }
        P<IStreamMarker> getRecordingMarker() override { return m_recordingMarker; }
        // Gives the marker up at once; its destruction does the same.
        void dispose();

    private:
        friend class CResetableInStreamEmulator;
        // The emulator goes first: the marker no longer calls back.
        void detach();

        CResetableInStreamEmulator* m_emulator;
        int64_t m_position;
        P<IStreamMarker> m_recordingMarker;
    };

    // Without a stream manager the process-wide one opens the recording file.
    explicit CResetableInStreamEmulator(IInStream* base, IStreamManager* streamManager = nullptr);
    ~CResetableInStreamEmulator() override;
    CResetableInStreamEmulator(const CResetableInStreamEmulator&) = delete;
    CResetableInStreamEmulator& operator=(const CResetableInStreamEmulator&) = delete;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    // Closes the base stream and ends the recording.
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
    // CCastError for a marker of another class, CInvalidArgError for none.
    void resetToMarker(IStreamMarker* marker) override;

private:
    void startRecording();
    void stopRecording();
    void releaseMarker(CMarker* marker);
    bool isRecording() const { return m_recordingStart >= 0; }
    // Bytes from the recording, up to `count`; the number taken.
    int32_t replay(void* buffer, int32_t count);
    // Reads from the base with `read` or `readSome`, recording what comes.
    int32_t readFromBase(uint8_t* buffer, int32_t count, bool some);
    int32_t skipFromBase(int32_t count, bool some);

    P<IMutex> m_mutex;
    P<IInStream> m_base;
    int64_t m_readPosition = 0;
    int64_t m_recordingStart = -1;
    int64_t m_recordedEnd = 0;
    P<IStreamManager> m_streamManager;
    P<IResetableIOStream> m_recording;
    P<IURI> m_recordingFile;
    std::vector<CMarker*> m_markers;
    std::vector<uint8_t> m_copyBuffer;
};

} // namespace tessel
