#include "tessel/CResetableInStreamEmulator.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/ISystem.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"

#include <algorithm>
#include <utility>

namespace tessel {

namespace {

constexpr int32_t kCopyBufferSize = 1024;

void checkCount(int32_t count, const char16_t* method, IBase* object) {
    if (count < 0)
        throw CInvalidArgError(u"count", method, object);
}

} // namespace

// Markers

CResetableInStreamEmulator::CMarker::CMarker(CResetableInStreamEmulator* emulator, int64_t position,
                                             P<IStreamMarker> recordingMarker)
    : m_emulator(emulator), m_position(position), m_recordingMarker(std::move(recordingMarker)) {}

CResetableInStreamEmulator::CMarker::~CMarker() {
    // A destructor must not throw: a failing clean-up of the recording is dropped.
    try {
        dispose();
    } catch (const CException&) {
    }
}

void CResetableInStreamEmulator::CMarker::dispose() {
    CResetableInStreamEmulator* emulator = m_emulator;
    detach();
    if (emulator)
        emulator->releaseMarker(this);
}

void CResetableInStreamEmulator::CMarker::detach() {
    m_emulator = nullptr;
    m_recordingMarker = nullptr;
}

// Emulator

CResetableInStreamEmulator::CResetableInStreamEmulator(IInStream* base, IStreamManager* streamManager)
    : m_mutex(createMutex()), m_base(base), m_copyBuffer(kCopyBufferSize) {
    if (!base)
        throw CInvalidArgError(u"no base stream", u"CResetableInStreamEmulator", this);
    m_readPosition = base->getPosition();
    m_streamManager = streamManager ? P<IStreamManager>(streamManager) : getStreamManager();
}

CResetableInStreamEmulator::~CResetableInStreamEmulator() {
    CMutexLock lock(m_mutex);
    while (!m_markers.empty()) {
        m_markers.back()->detach();
        m_markers.pop_back();
    }
    try {
        stopRecording();
    } catch (const CException&) {
    }
}

void CResetableInStreamEmulator::startRecording() {
    P<ISystem>& system = getSystem();
    P<IURI> file = system->createTempFile(String(u""), String(u""));
    P<IResetableIOStream> stream;
    try {
        stream = m_streamManager->createResetableIOStream(*file, eShareExclusive, eCreateAlways, false);
        if (!stream)
            throw CStreamError(String(u"Could not open the recording file '%URI%'."), file.get());
    } catch (const CException&) {
        system->deleteFile(file.get());
        throw;
    }
    m_recording = stream;
    m_recordingFile = file;
    m_recordingStart = m_readPosition;
    m_recordedEnd = m_readPosition;
}

void CResetableInStreamEmulator::stopRecording() {
    if (!m_recording)
        return;
    P<IResetableIOStream> recording = std::move(m_recording);
    P<IURI> file = std::move(m_recordingFile);
    m_recordingStart = -1;
    // The file goes even when closing it failed.
    try {
        recording->close();
    } catch (const CException&) {
        getSystem()->deleteFile(file.get());
        throw;
    }
    getSystem()->deleteFile(file.get());
}

void CResetableInStreamEmulator::releaseMarker(CMarker* marker) {
    CMutexLock lock(m_mutex);
    auto found = std::find(m_markers.begin(), m_markers.end(), marker);
    if (found == m_markers.end())
        return;
    m_markers.erase(found);
    if (m_markers.empty())
        stopRecording();
}

P<IStreamMarker> CResetableInStreamEmulator::createMarker() {
    CMutexLock lock(m_mutex);
    if (!m_recording)
        startRecording();
    P<IStreamMarker> recordingMarker = m_recording->createMarker();
    P<CMarker> marker = make<CMarker>(this, m_readPosition, recordingMarker);
    m_markers.push_back(marker.get());
    return marker;
}

void CResetableInStreamEmulator::resetToMarker(IStreamMarker* marker) {
    CMutexLock lock(m_mutex);
    if (!marker)
        throw CInvalidArgError(u"no marker", u"CResetableInStreamEmulator::resetToMarker", this);
    IMarker* own = checkedCast<IMarker>(marker);
    P<IStreamMarker> recordingMarker = own->getRecordingMarker();
    // A marker given up has no recording to return to.
    if (!m_recording || !recordingMarker)
        throw CInvalidArgError(u"marker", u"CResetableInStreamEmulator::resetToMarker", this);
    m_recording->resetToMarker(recordingMarker.get());
    m_readPosition = own->getPosition();
}

// Stream base

int64_t CResetableInStreamEmulator::getPosition() {
    CMutexLock lock(m_mutex);
    return m_readPosition;
}

int64_t CResetableInStreamEmulator::getSize() {
    CMutexLock lock(m_mutex);
    return m_base->getSize();
}

bool CResetableInStreamEmulator::isClosed() {
    CMutexLock lock(m_mutex);
    return m_base->isClosed();
}

void CResetableInStreamEmulator::close() {
    CMutexLock lock(m_mutex);
    m_base->close();
    stopRecording();
}

P<IURI> CResetableInStreamEmulator::getURI() {
    CMutexLock lock(m_mutex);
    return m_base->getURI();
}

// Reading

int32_t CResetableInStreamEmulator::replay(void* buffer, int32_t count) {
    if (!isRecording() || count <= 0)
        return 0;
    const int32_t taken = int32_t(std::min<int64_t>(count, m_recordedEnd - m_readPosition));
    if (taken <= 0)
        return 0;
    if (buffer)
        m_recording->readExactly(buffer, taken);
    else
        m_recording->skipExactly(taken);
    m_readPosition += taken;
    return taken;
}

int32_t CResetableInStreamEmulator::readFromBase(uint8_t* buffer, int32_t count, bool some) {
    const int32_t got = some ? m_base->readSome(buffer, count) : m_base->read(buffer, count);
    if (isRecording() && got > 0) {
        m_recording->write(buffer, got);
        m_recordedEnd += got;
    }
    m_readPosition += got;
    return got;
}

void CResetableInStreamEmulator::readExactly(void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkCount(count, u"CResetableInStreamEmulator::readExactly", this);
    const int32_t replayed = replay(buffer, count);
    const int32_t rest = count - replayed;
    if (rest == 0)
        return;
    uint8_t* target = static_cast<uint8_t*>(buffer) + replayed;
    m_base->readExactly(target, rest);
    if (isRecording()) {
        m_recording->write(target, rest);
        m_recordedEnd += rest;
    }
    m_readPosition += rest;
}

int32_t CResetableInStreamEmulator::read(void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkCount(count, u"CResetableInStreamEmulator::read", this);
    const int32_t replayed = replay(buffer, count);
    if (count - replayed == 0)
        return replayed;
    return replayed + readFromBase(static_cast<uint8_t*>(buffer) + replayed, count - replayed, false);
}

int32_t CResetableInStreamEmulator::readSome(void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkCount(count, u"CResetableInStreamEmulator::readSome", this);
    const int32_t replayed = replay(buffer, count);
    if (count - replayed == 0)
        return replayed;
    return replayed + readFromBase(static_cast<uint8_t*>(buffer) + replayed, count - replayed, true);
}

int32_t CResetableInStreamEmulator::skipFromBase(int32_t count, bool some) {
    if (!isRecording()) {
        const int32_t skipped = some ? m_base->skipSome(count) : m_base->skip(count);
        m_readPosition += skipped;
        return skipped;
    }
    int32_t done = 0;
    while (done < count) {
        const int32_t asked = std::min(count - done, kCopyBufferSize);
        const int32_t got = readFromBase(m_copyBuffer.data(), asked, some);
        done += got;
        if (got < asked)
            break;
    }
    return done;
}

void CResetableInStreamEmulator::skipExactly(int32_t count) {
    CMutexLock lock(m_mutex);
    checkCount(count, u"CResetableInStreamEmulator::skipExactly", this);
    const int32_t rest = count - replay(nullptr, count);
    if (rest == 0)
        return;
    if (!isRecording()) {
        m_base->skipExactly(rest);
        m_readPosition += rest;
        return;
    }
    for (int32_t done = 0; done < rest;) {
        const int32_t piece = std::min(rest - done, kCopyBufferSize);
        m_base->readExactly(m_copyBuffer.data(), piece);
        m_recording->write(m_copyBuffer.data(), piece);
        m_recordedEnd += piece;
        m_readPosition += piece;
        done += piece;
    }
}

int32_t CResetableInStreamEmulator::skip(int32_t count) {
    CMutexLock lock(m_mutex);
    checkCount(count, u"CResetableInStreamEmulator::skip", this);
    const int32_t replayed = replay(nullptr, count);
    if (count - replayed == 0)
        return replayed;
    return replayed + skipFromBase(count - replayed, false);
}

int32_t CResetableInStreamEmulator::skipSome(int32_t count) {
    CMutexLock lock(m_mutex);
    checkCount(count, u"CResetableInStreamEmulator::skipSome", this);
    const int32_t replayed = replay(nullptr, count);
    if (count - replayed == 0)
        return replayed;
    return replayed + skipFromBase(count - replayed, true);
}

bool CResetableInStreamEmulator::isEnd() {
    CMutexLock lock(m_mutex);
    if (isRecording() && m_recordedEnd > m_readPosition)
        return false;
    return m_base->isEnd();
}

} // namespace tessel
