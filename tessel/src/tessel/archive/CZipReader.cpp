#include "tessel/archive/zip/CZipReader.h"

#include "archiveText.h"
#include "minizipPosition.h"
#include "tessel/CDateTime.h"
#include "tessel/CException.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/IStreamManager.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"
#include "tessel/archive/CArchiveException.h"
#include "tessel/archive/zip/CZipFileSystem.h"
#include "tessel/archive/zip/CZipInStream.h"

#include <unzip.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace tessel::archive::zip {

// minizip's file functions over the reader's stream. They run inside C code, so no
// exception may leave them: a failure becomes minizip's error value.
struct CZipReader::SMinizip {
    zlib_filefunc64_def functions{};

    static CZipReader* readerOf(voidpf opaque) { return static_cast<CZipReader*>(opaque); }

    static ISeekableInStream* seekable(voidpf opaque) {
        return queryCast<ISeekableInStream>(readerOf(opaque)->m_stream.get());
    }

    static voidpf ZCALLBACK open(voidpf opaque, const void*, int) { return opaque; }

    static uLong ZCALLBACK read(voidpf opaque, voidpf, void* buffer, uLong size) {
        try {
            IInStream* stream = readerOf(opaque)->m_stream;
            uLong done = 0;
            while (done < size) {
                const auto piece = static_cast<int32_t>(std::min<uLong>(size - done, INT32_MAX));
                const int32_t got = stream->read(static_cast<char*>(buffer) + done, piece);
                if (got <= 0)
                    break;
                done += static_cast<uLong>(got);
            }
            return done;
        } catch (...) {
            return 0;
        }
    }

    static uLong ZCALLBACK write(voidpf, voidpf, const void*, uLong) { return 0; }

    static ZPOS64_T ZCALLBACK tell(voidpf opaque, voidpf) { return tellPosition(readerOf(opaque)->m_stream.get()); }

    static long ZCALLBACK seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
        return seekByOrigin(seekable(opaque), offset, origin);
    }

    static int ZCALLBACK close(voidpf opaque, voidpf) {
        try {
            IInStream* stream = readerOf(opaque)->m_stream;
            if (stream && !stream->isClosed())
                stream->close();
            return 0;
        } catch (...) {
            return -1;
        }
    }

    static int ZCALLBACK error(voidpf, voidpf) { return 0; }
};

CZipReader::CZipReader()
    : m_mimeType(String(u"application/zip")), m_entries(make<CArray>(10)), m_minizip(std::make_unique<SMinizip>()) {
    zlib_filefunc64_def& functions = m_minizip->functions;
    functions.zopen64_file = &SMinizip::open;
    functions.zread_file = &SMinizip::read;
    functions.zwrite_file = &SMinizip::write;
    functions.ztell64_file = &SMinizip::tell;
    functions.zseek64_file = &SMinizip::seek;
    functions.zclose_file = &SMinizip::close;
    functions.zerror_file = &SMinizip::error;
    functions.opaque = this;
}

CZipReader::~CZipReader() {
    try {
        closeArchive();
    } catch (...) {
    }
}

void CZipReader::closeArchive() {
    if (m_unzip) {
        unzClose(m_unzip);
        m_unzip = nullptr;
    }
    if (m_stream && !m_stream->isClosed())
        m_stream->close();
    m_stream = nullptr;
}

bool CZipReader::hasMoreElements() {
    return m_index + 1 < m_entries->getSize();
}

int32_t CZipReader::getCount() {
    return m_entries->getSize();
}

// The constant form steps like the other: one that stood still would make every walk
// through it endless.
P<IBase> CZipReader::next() {
    return nextMutable();
}

void CZipReader::reset() {
    m_index = -1;
}

P<IBase> CZipReader::nextMutable() {
    if (!hasMoreElements())
        throw CEndOfEnumError(this);
    ++m_index;
    return m_entries->get(m_index);
}

void CZipReader::load(IInStream* stream) {
    if (m_openEntry)
        throw CArchiveException(u"Error loading zip");
    m_index = -1;
    m_entries->clear();
    m_reportedCount = 0;
    closeArchive();
    m_stream = stream;
    if (!queryCast<ISeekableInStream>(stream))
        throw CArchiveException(u"Error loading zip");
    m_unzip = unzOpen2_64(nullptr, &m_minizip->functions);
    const String archive = m_stream ? uriText(m_stream->getURI()) : String(u"");
    if (m_unzip) {
        for (int rc = unzGoToFirstFile(m_unzip); rc == UNZ_OK; rc = unzGoToNextFile(m_unzip)) {
            unz_file_info64 info{};
            if (unzGetCurrentFileInfo64(m_unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                throw CArchiveException(u"Error getting information of the current file");
            // Names and comments are read whole, however long the record says they are.
            std::vector<char> name(info.size_filename + 1, 0);
            std::vector<char> comment(info.size_file_comment + 1, 0);
            if (unzGetCurrentFileInfo64(m_unzip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                        comment.data(), static_cast<uLong>(comment.size())) != UNZ_OK)
                throw CArchiveException(u"Error getting information of the current file");
            const ZPOS64_T offset = unzGetOffset64(m_unzip);
            const int64_t time = CDateTime(static_cast<uint64_t>(info.dosDate)).toTimestamp();
            P<IURI> uri = makeEntryURI(fromUTF8(name.data(), static_cast<int32_t>(info.size_filename)), offset,
                                       archive);
            m_entries->add(make<CZipFileObject>(
                *uri, fromUTF8(comment.data(), static_cast<int32_t>(info.size_file_comment)),
                static_cast<int64_t>(std::min<ZPOS64_T>(info.uncompressed_size, INT64_MAX)), time,
                static_cast<int64_t>(std::min<ZPOS64_T>(info.compressed_size, INT64_MAX)), offset));
        }
    }
    unz_global_info64 global{};
    if (!m_unzip || unzGetGlobalInfo64(m_unzip, &global) != UNZ_OK)
        throw CArchiveException(u"Error loading zip");
    m_reportedCount = static_cast<int64_t>(global.number_entry);
}

void CZipReader::loadURI(const IURI& uri) {
    P<IInStream> stream = getStreamManager()->tryCreateInStream(uri, eShareRead);
    if (!stream)
        throw CArchiveException(join(u"Error creating stream for uri: '", uriText(&uri), u")"));
    load(stream);
}

CMimeType CZipReader::getMimeType() {
    return m_mimeType;
}

P<IURI> CZipReader::getURI() {
    return m_stream ? m_stream->getURI() : P<IURI>();
}

P<IArchiveFileSystem> CZipReader::getFileSystem() {
    return make<CZipFileSystem>(this);
}

int32_t CZipReader::getEntryCount() {
    return m_entries->getSize();
}

P<CZipFileObject> CZipReader::getEntry(int32_t index) {
    return dynamic_cast<CZipFileObject*>(m_entries->get(index));
}

P<CZipFileObject> CZipReader::findEntry(const String& path) {
    for (int32_t i = 0; i < m_entries->getSize(); ++i) {
        auto* entry = dynamic_cast<CZipFileObject*>(m_entries->get(i));
        if (entry->getURI()->getPath() == path)
            return entry;
    }
    return nullptr;
}

P<IArchiveInStream> CZipReader::createEntryStream(const IURI& uri) {
    if (uri.isEmpty() || isFolderURI(&uri))
        return nullptr;
    P<CZipFileObject> entry = findEntry(uri.getPath());
    if (!entry)
        return nullptr;
    return make<CZipInStream>(entry, this);
}

} // namespace tessel::archive::zip
