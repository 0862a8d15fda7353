#include "tessel/archive/zip/CZipWriter.h"

#include "archiveText.h"
#include "minizipPosition.h"
#include "tessel/CDateTime.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IOutStream.h"
#include "tessel/IStreamManager.h"
#include "tessel/IURI.h"
#include "tessel/archive/CArchiveException.h"

#include <zip.h>

#include <algorithm>
#include <climits>

namespace tessel::archive::zip {

namespace {

constexpr int32_t CONTENT_BUFFER_SIZE = 1024;
// General purpose flag: the name and comment are UTF-8.
constexpr uLong UTF8_FLAG = 1u << 11;

bool hasNonAscii(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

String withDetail(const char16_t* message, const CException& failure) {
    return join(message, u": ", failure.getMessage());
}

} // namespace

// minizip's file functions over the writer's memory output. No exception may leave them.
struct CZipWriter::SMinizip {
    zlib_filefunc64_def functions{};

    static CMemoryIOStream* outputOf(voidpf opaque) { return static_cast<CZipWriter*>(opaque)->m_output; }

    static voidpf ZCALLBACK open(voidpf opaque, const void*, int) { return opaque; }

    static uLong ZCALLBACK read(voidpf, voidpf, void*, uLong) { return 0; }

    static uLong ZCALLBACK write(voidpf opaque, voidpf, const void* buffer, uLong size) {
        try {
            if (size > static_cast<uLong>(INT32_MAX))
                return 0;
            outputOf(opaque)->write(buffer, static_cast<int32_t>(size));
            return size;
        } catch (...) {
            return 0;
        }
    }

    static ZPOS64_T ZCALLBACK tell(voidpf opaque, voidpf) { return tellPosition(outputOf(opaque)); }

    static long ZCALLBACK seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
        return seekByOrigin(outputOf(opaque), offset, origin);
    }

    static int ZCALLBACK close(voidpf opaque, voidpf) {
        try {
            outputOf(opaque)->close();
            return 0;
        } catch (...) {
            return -1;
        }
    }

    static int ZCALLBACK error(voidpf, voidpf) { return 0; }
};

CZipWriter::CZipWriter() : m_mimeType(String(u"application/zip")), m_minizip(std::make_unique<SMinizip>()) {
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

CZipWriter::~CZipWriter() {
    if (m_zip)
        zipClose(m_zip, nullptr);
}

CMimeType CZipWriter::getMimeType() {
    return m_mimeType;
}

void CZipWriter::addEntry(IArchiveFileObject* entry, IInStream* content) {
    if (!entry || !content)
        throw CInvalidArgError(entry ? u"content" : u"entry", u"CZipWriter::addEntry");
    for (auto& known : m_entries) {
        if (known.first.get() == entry) {
            known.second = content;
            return;
        }
    }
    m_entries.emplace_back(entry, content);
}

void CZipWriter::addEntryFromURI(IArchiveFileObject* entry, const IURI& uri) {
    P<IInStream> content = getStreamManager()->createInStream(uri, eShareRead);
    addEntry(entry, content);
}

void CZipWriter::addEmptyEntry(IArchiveFileObject* entry) {
    addEntry(entry, make<CMemoryIOStream>());
}

void CZipWriter::writeToURI(const IURI& uri) {
    P<IOutStream> output = getStreamManager()->createOutStream(uri, eShareExclusive, eCreateAlways, false);
    writeTo(output);
    output->close();
}

void CZipWriter::writeTo(IOutStream* output) {
    P<CMemoryBlock> block = make<CMemoryBlock>();
    m_output = make<CMemoryIOStream>(block);
    m_zip = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &m_minizip->functions);
    if (!m_zip)
        throw CArchiveException(u"Error creating zip archive");
    try {
        for (auto& entry : m_entries)
            writeEntry(entry.first, entry.second);
    } catch (...) {
        zipClose(m_zip, nullptr);
        m_zip = nullptr;
        throw;
    }
    const int rc = zipClose(m_zip, nullptr);
    m_zip = nullptr;
    if (rc != ZIP_OK)
        throw CArchiveException(u"Error closing zip archive");
    try {
        output->write(block->getData(), block->getSize());
    } catch (const CException& failure) {
        throw CArchiveException(withDetail(u"Error writing zip archive", failure));
    }
}

void CZipWriter::writeEntry(IArchiveFileObject* entry, IInStream* content) {
    String path = entry->getURI()->getPath();
    std::string name = utf8Of(path);
    if (!name.empty() && name.front() == '/')
        name.erase(0, 1);
    if (name.empty() || name.find('\0') != std::string::npos)
        throw CArchiveException(join(u"Error writing zip entry: bad name '", path, u"'"));
    const std::string comment = utf8Of(entry->getComment());
    zip_fileinfo info{};
    // The reader takes these fields as local time, so the entry's own time goes in as such.
    info.dosDate = static_cast<uLong>(CDateTime::fromLocalTime(entry->getModifiedTimeMicros())->toDOSDateTime() &
                                      0xFFFFFFFF);
    const uLong flags = hasNonAscii(name) || hasNonAscii(comment) ? UTF8_FLAG : 0;
    int64_t size = -1;
    try {
        size = content->getSize() - content->getPosition();
    } catch (const CException&) {
    }
    const int zip64 = size < 0 || size >= 0xFFFFFFFFLL ? 1 : 0;
    if (zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0,
                                comment.empty() ? nullptr : comment.c_str(), Z_DEFLATED, 9, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags, zip64) != ZIP_OK)
        throw CArchiveException(join(u"Error opening zip entry '", path, u"'"));
    char buffer[CONTENT_BUFFER_SIZE];
    for (;;) {
        int32_t got = 0;
        try {
            got = content->read(buffer, CONTENT_BUFFER_SIZE);
        } catch (const CException& failure) {
            throw CArchiveException(withDetail(u"Error reading zip entry content", failure));
        }
        if (got < 0)
            throw CArchiveException(u"Error reading zip entry content");
        if (got == 0)
            break;
        if (zipWriteInFileInZip(m_zip, buffer, static_cast<unsigned>(got)) != ZIP_OK)
            throw CArchiveException(join(u"Error writing zip entry '", path, u"'"));
    }
    if (zipCloseFileInZip(m_zip) != ZIP_OK)
        throw CArchiveException(join(u"Error closing zip entry '", path, u"'"));
}

} // namespace tessel::archive::zip
