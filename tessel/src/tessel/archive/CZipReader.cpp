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
#include <cstring>
#include <vector>

namespace tessel::archive::zip {

// minizip's file functions over the reader's stream. They run inside C code, so no
// exception may leave them: a failure becomes minizip's error value.
struct CZipReader::SMinizip {
    zlib_filefunc64_def functions{};
    // minizip reads its records a few bytes at a time, going back and forth between the
    // directory and the entries: reads are served from a few blocks of the stream held
    // here, the least recently used one refilled. `position` is where minizip reads next;
    // the stream itself stands at `streamPosition` (-1 when unknown).
    static constexpr int32_t kBlock = 16 * 1024;
    struct Block {
        std::vector<uint8_t> data;
        int64_t start = 0;
        int32_t length = 0;
        uint64_t used = 0;
    };
    Block blocks[4];
    uint64_t clock = 0;
    int64_t position = 0;
    int64_t streamPosition = -1;
    int64_t size = -1;

    void resetBlock(IInStream* stream) {
        for (Block& block : blocks)
            block.length = 0;
        position = 0;
        streamPosition = -1;
        size = -1;
        if (!stream)
            return;
        try {
            position = streamPosition = stream->getPosition();
            size = stream->getSize();
        } catch (const CException&) {
            // The stream is asked again where minizip seeks.
            position = 0;
            streamPosition = -1;
            size = -1;
        }
    }

    Block* blockAt(int64_t at) {
        for (Block& block : blocks) {
            if (at >= block.start && at < block.start + block.length) {
                block.used = ++clock;
                return &block;
            }
        }
        return nullptr;
    }

    Block& oldestBlock() {
        Block* oldest = &blocks[0];
        for (Block& block : blocks) {
            if (block.used < oldest->used)
                oldest = &block;
        }
        return *oldest;
    }

    static CZipReader* readerOf(voidpf opaque) { return static_cast<CZipReader*>(opaque); }

    static ISeekableInStream* seekable(voidpf opaque) {
        return queryCast<ISeekableInStream>(readerOf(opaque)->m_stream.get());
    }

    static SMinizip& stateOf(voidpf opaque) { return *readerOf(opaque)->m_minizip; }

    static voidpf ZCALLBACK open(voidpf opaque, const void*, int) { return opaque; }

    // Moves the stream to where minizip reads next.
    static void syncStream(voidpf opaque) {
        SMinizip& state = stateOf(opaque);
        if (state.streamPosition != state.position) {
            ISeekableInStream* stream = seekable(opaque);
            if (!stream)
                throw CArchiveException(u"Error reading zip");
            stream->seek(state.position);
            state.streamPosition = state.position;
        }
    }

    static uLong ZCALLBACK read(voidpf opaque, voidpf, void* buffer, uLong size) {
        try {
            SMinizip& state = stateOf(opaque);
            IInStream* stream = readerOf(opaque)->m_stream;
            auto* out = static_cast<uint8_t*>(buffer);
            uLong done = 0;
            while (done < size) {
                if (Block* block = state.blockAt(state.position)) {
                    const int64_t at = state.position - block->start;
                    const uLong piece = std::min<uLong>(size - done, uLong(block->length - at));
                    std::memcpy(out + done, block->data.data() + at, piece);
                    done += piece;
                    state.position += int64_t(piece);
                    continue;
                }
                syncStream(opaque);
                if (size - done >= uLong(kBlock)) {
                    // Large reads go straight to the caller.
                    const auto piece = static_cast<int32_t>(std::min<uLong>(size - done, INT32_MAX));
                    state.streamPosition = -1;
                    const int32_t got = stream->read(out + done, piece);
                    if (got <= 0) {
                        state.streamPosition = state.position;
                        break;
                    }
                    done += uLong(got);
                    state.position += got;
                    state.streamPosition = state.position;
                    continue;
                }
                Block& block = state.oldestBlock();
                block.data.resize(size_t(kBlock));
                block.length = 0;
                state.streamPosition = -1;
                const int32_t got = stream->read(block.data.data(), kBlock);
                block.start = state.position;
                block.length = std::max(got, 0);
                block.used = ++state.clock;
                state.streamPosition = state.position + block.length;
                if (got <= 0)
                    break;
            }
            return done;
        } catch (...) {
            return 0;
        }
    }

    static uLong ZCALLBACK write(voidpf, voidpf, const void*, uLong) { return 0; }

    static ZPOS64_T ZCALLBACK tell(voidpf opaque, voidpf) { return static_cast<ZPOS64_T>(stateOf(opaque).position); }

    static long ZCALLBACK seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
        SMinizip& state = stateOf(opaque);
        const auto distance = static_cast<int64_t>(offset);
        int64_t target = -1;
        if (origin == ZLIB_FILEFUNC_SEEK_SET)
            target = distance;
        else if (origin == ZLIB_FILEFUNC_SEEK_CUR && distance <= INT64_MAX - state.position)
            target = state.position + distance;
        // Within the stream only the position moves; anything else is the stream's to judge.
        if (target >= 0 && state.size >= 0 && target <= state.size) {
            state.position = target;
            return 0;
        }
        if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
            // The stream stands where minizip reads before it moves relative to that.
            try {
                syncStream(opaque);
            } catch (...) {
                return -1;
            }
        }
        state.streamPosition = -1;
        const long result = seekByOrigin(seekable(opaque), offset, origin);
        try {
            if (ISeekableInStream* stream = seekable(opaque))
                state.position = state.streamPosition = stream->getPosition();
        } catch (...) {
            state.streamPosition = -1;
        }
        return result;
    }

    static int ZCALLBACK close(voidpf opaque, voidpf) {
        try {
            stateOf(opaque).resetBlock(nullptr);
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

namespace {

std::u16string pathKey(const String& path) {
    const String wide = toWChar(path);
    std::u16string key(size_t(wide->getByteLength() / 2), u'\0');
    std::memcpy(key.data(), wide->getData(), key.size() * 2);
    return key;
}

} // namespace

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
    m_pathIndex.clear();
    m_reportedCount = 0;
    closeArchive();
    m_stream = stream;
    if (!queryCast<ISeekableInStream>(stream))
        throw CArchiveException(u"Error loading zip");
    m_minizip->resetBlock(stream);
    m_unzip = unzOpen2_64(nullptr, &m_minizip->functions);
    const String archive = m_stream ? uriText(m_stream->getURI()) : String(u"");
    // The entries go into the array at once: adding them one by one grows it a small step
    // at a time. Those read before a failure are kept as they were.
    std::vector<P<CZipFileObject>> entries;
    auto store = [&] {
        m_entries->setSize(int32_t(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            m_entries->set(int32_t(i), entries[i].get());
        entries.clear();
    };
    if (m_unzip) try {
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
            m_pathIndex.emplace(pathKey(uri->getPath()), int32_t(entries.size()));
            entries.push_back(make<CZipFileObject>(
                *uri, fromUTF8(comment.data(), static_cast<int32_t>(info.size_file_comment)),
                static_cast<int64_t>(std::min<ZPOS64_T>(info.uncompressed_size, INT64_MAX)), time,
                static_cast<int64_t>(std::min<ZPOS64_T>(info.compressed_size, INT64_MAX)), offset));
        }
        store();
    } catch (...) {
        store();
        throw;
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
    const auto found = m_pathIndex.find(pathKey(path));
    if (found == m_pathIndex.end())
        return nullptr;
    return dynamic_cast<CZipFileObject*>(m_entries->get(found->second));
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
