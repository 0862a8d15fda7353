#include "tessel/archive/zip/CZipInStream.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/archive/CArchiveException.h"
#include "tessel/archive/zip/CZipReader.h"

#include <unzip.h>

#include <algorithm>
#include <vector>

namespace tessel::archive::zip {

namespace {

constexpr int32_t SCRATCH_SIZE = 16384;

} // namespace

CZipInStream::CZipInStream(CZipFileObject* entry, CZipReader* reader)
    : m_entry(entry), m_reader(reader), m_unzip(reader->m_unzip) {
    // The reader's handle has one current file; a second stream would move it under the
    // first one's feet.
    if (m_reader->m_openEntry)
        throw CArchiveException(u"Error creating stream from entry");
    if (!m_unzip || unzSetOffset64(m_unzip, entry->getDirectoryOffset()) != UNZ_OK)
        throw CArchiveException(u"Error locating file in zip archive");
    if (unzOpenCurrentFile(m_unzip) != UNZ_OK)
        throw CArchiveException(u"Error creating stream from entry");
    m_open = true;
    m_entryOpen = true;
    m_reader->m_openEntry = this;
}

CZipInStream::~CZipInStream() {
    try {
        close();
    } catch (...) {
    }
}

int64_t CZipInStream::getPosition() {
    return m_position;
}

int64_t CZipInStream::getSize() {
    return m_entry->getSize();
}

bool CZipInStream::isClosed() {
    return !m_open;
}

void CZipInStream::close() {
    if (!m_open)
        return;
    m_open = false;
    int rc = UNZ_OK;
    if (m_entryOpen) {
        m_entryOpen = false;
        m_reader->m_openEntry = nullptr;
        rc = unzCloseCurrentFile(m_unzip);
    }
    if (rc != UNZ_OK || m_damaged)
        throw CArchiveException(u"Error closing zip stream");
}

P<IURI> CZipInStream::getURI() {
    return nullptr;
}

void CZipInStream::finishEntry() {
    m_entryOpen = false;
    m_reader->m_openEntry = nullptr;
    if (unzCloseCurrentFile(m_unzip) != UNZ_OK) {
        m_damaged = true;
        throw CArchiveException(u"Error closing zip stream");
    }
}

int32_t CZipInStream::transfer(void* buffer, int32_t count) {
    if (count < 0)
        throw CInvalidArgError(u"count", u"CZipInStream::read");
    if (!m_open)
        throw CStreamClosedError();
    if (!m_entryOpen)
        return 0;
    // Skipping reads through a buffer of its own: minizip cannot read into nothing.
    std::vector<unsigned char> scratch(buffer ? 0 : SCRATCH_SIZE);
    int32_t done = 0;
    while (done < count) {
        void* target = buffer ? static_cast<unsigned char*>(buffer) + done : scratch.data();
        const auto piece = buffer ? count - done : std::min(count - done, SCRATCH_SIZE);
        const int got = unzReadCurrentFile(m_unzip, target, static_cast<unsigned>(piece));
        if (got < 0 || (got == 0 && unzeof(m_unzip) != 1)) {
            // Damaged data: the entry is given up, and the failure shows at close too.
            m_damaged = true;
            m_entryOpen = false;
            m_reader->m_openEntry = nullptr;
            unzCloseCurrentFile(m_unzip);
            throw CArchiveException(u"Error reading zip stream");
        }
        if (got == 0)
            break;
        done += got;
        m_position += got;
    }
    if (unzeof(m_unzip) == 1)
        finishEntry();
    return done;
}

void CZipInStream::readExactly(void* buffer, int32_t count) {
    if (transfer(buffer, count) < count)
        throw CEndOfStreamError();
}

int32_t CZipInStream::read(void* buffer, int32_t count) {
    return transfer(buffer, count);
}

int32_t CZipInStream::readSome(void* buffer, int32_t count) {
    return transfer(buffer, count);
}

void CZipInStream::skipExactly(int32_t count) {
    if (transfer(nullptr, count) < count)
        throw CEndOfStreamError();
}

int32_t CZipInStream::skip(int32_t count) {
    return transfer(nullptr, count);
}

int32_t CZipInStream::skipSome(int32_t count) {
    return transfer(nullptr, count);
}

bool CZipInStream::isEnd() {
    return !m_entryOpen || unzeof(m_unzip) == 1;
}

int64_t CZipInStream::getCompressedSize() {
    return m_entry->getCompressedSize();
}

} // namespace tessel::archive::zip
