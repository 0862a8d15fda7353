#include "filetag/rifftag/CRIFFTag.h"

#include "tessel/CFileCorruptedError.h"
#include "tessel/CFileError.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/replaceFile.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <cstring>

using namespace tessel;

namespace filetag::rifftag {

namespace {

constexpr int32_t kCopyBlockSize = 65536;

uint32_t readLE32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void writeLE32(uint8_t* bytes, uint32_t value) {
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

bool equalsNoCase(const uint8_t* bytes, const char* text) {
    for (int i = 0; i < 4; ++i) {
        auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        if (lower(bytes[i]) != lower(uint8_t(text[i])))
            return false;
    }
    return true;
}

bool isId(const uint8_t* bytes, const char* id) {
    return std::memcmp(bytes, id, 4) == 0;
}

// At most `count` bytes from the position on; fewer at the end of the stream.
int32_t readAt(ISeekableInStream& stream, int64_t position, void* buffer, int32_t count) {
    stream.seek(position);
    return stream.read(buffer, count);
}

void checkHeader(ISeekableInStream& stream, const IURI& uri, uint8_t* header) {
    if (readAt(stream, 0, header, 12) < 12 || !equalsNoCase(header, "RIFF") || !equalsNoCase(header + 8, "WAVE"))
        throw CFileFormatNotSupportedError(&uri);
}

// A top-level chunk of the file as it will be copied.
struct SChunk {
    int64_t position;
    // Data bytes present in the file, at most the size its header gives.
    uint32_t size;
    bool pad;
};

} // namespace

CRIFFTag::CRIFFTag(const IURI& uri) : m_uri(uri.clone()) {}

CRIFFTag::~CRIFFTag() = default;

P<IURI> CRIFFTag::getURI() {
    return m_uri;
}

void CRIFFTag::open() {
    if (m_open)
        return;
    m_info.clear();
    P<ISeekableInStream> stream = getStreamManager()->createSeekableInStream(*m_uri, eShareRead);
    uint8_t header[12];
    checkHeader(*stream, *m_uri, header);
    int64_t length = stream->getSize();
    int64_t position = 12;
    while (position + 8 <= length) {
        uint8_t chunk[12];
        if (readAt(*stream, position, chunk, 8) < 8)
            break;
        uint32_t size = readLE32(chunk + 4);
        int64_t data = position + 8;
        if (isId(chunk, "LIST") && size >= 4) {
            if (stream->read(chunk + 8, 4) < 4)
                break;
            if (isId(chunk + 8, "INFO")) {
                // Checked before anything is allocated: the list must lie within the file.
                if (int64_t(size) > length - data || size > kMaxInfoSize)
                    throw CFileCorruptedError(m_uri);
                m_info.resize(size_t(size) + 8);
                std::memcpy(m_info.data(), chunk, 12);
                stream->readExactly(m_info.data() + 12, int32_t(size - 4));
                break;
            }
        }
        // Chunks are padded to an even length; the size does not count the pad byte.
        position = data + int64_t(size) + (size & 1);
    }
    stream->close();
    m_open = true;
    m_modified = false;
}

void CRIFFTag::close() {
    m_info.clear();
    m_open = false;
}

int64_t CRIFFTag::findSubChunk(const char* id) const {
    int64_t length = int64_t(m_info.size());
    if (length < 20)
        return -1;
    int64_t position = 12;
    while (position + 8 <= length) {
        if (isId(m_info.data() + position, id))
            return position;
        int64_t next = position + 8 + int64_t(readLE32(m_info.data() + position + 4));
        // Writers differ about padding: a zero byte where the next identifier should start is one.
        if (next < length && m_info[size_t(next)] == 0)
            ++next;
        position = next;
    }
    return -1;
}

String CRIFFTag::readField(const char* id) const {
    int64_t position = findSubChunk(id);
    if (position < 0)
        return String(u"");
    int64_t available = int64_t(m_info.size()) - position - 8;
    int64_t size = std::min<int64_t>(readLE32(m_info.data() + position + 4), available);
    const uint8_t* data = m_info.data() + position + 8;
    if (size > 0 && data[size - 1] == 0)
        --size;
    return fromLatin1(reinterpret_cast<const char*>(data), int32_t(size));
}

void CRIFFTag::writeField(const char* id, const String& value) {
    String latin1 = toLatin1(value);
    std::vector<uint8_t> data(latin1->getData(), latin1->getData() + latin1->getByteLength());
    data.push_back(0);
    uint32_t size = uint32_t(data.size());
    if (size & 1)
        data.push_back(0);
    if (m_info.empty()) {
        m_info.assign({'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'});
    }
    int64_t position = findSubChunk(id);
    if (position >= 0) {
        int64_t length = int64_t(m_info.size());
        int64_t oldSize = std::min<int64_t>(readLE32(m_info.data() + position + 4), length - position - 8);
        int64_t end = position + 8 + oldSize;
        if (end < length && m_info[size_t(end)] == 0 && (oldSize & 1))
            ++end;
        m_info.erase(m_info.begin() + position + 8, m_info.begin() + end);
        m_info.insert(m_info.begin() + position + 8, data.begin(), data.end());
        writeLE32(m_info.data() + position + 4, size);
    } else {
        uint8_t header[8];
        std::memcpy(header, id, 4);
        writeLE32(header + 4, size);
        m_info.insert(m_info.end(), header, header + 8);
        m_info.insert(m_info.end(), data.begin(), data.end());
    }
    m_modified = true;
}

void CRIFFTag::save() {
    if (!m_open || !m_modified)
        return;
    replaceFile(*m_uri, [this](IOutStream& output) {
        P<ISeekableInStream> input = getStreamManager()->createSeekableInStream(*m_uri, eShareRead);
        uint8_t header[12];
        checkHeader(*input, *m_uri, header);
        int64_t length = input->getSize();

        // Every chunk but the INFO lists is kept, in its place.
        std::vector<SChunk> chunks;
        int64_t outputLength = 12;
        int64_t position = 12;
        while (position + 8 <= length) {
            uint8_t chunk[12];
            if (readAt(*input, position, chunk, 8) < 8)
                break;
            uint32_t size = readLE32(chunk + 4);
            int64_t data = position + 8;
            int64_t next = data + int64_t(size) + (size & 1);
            if (isId(chunk, "LIST") && size >= 4 && input->read(chunk + 8, 4) == 4 && isId(chunk + 8, "INFO")) {
                position = next;
                continue;
            }
            // A chunk cut short by the end of the file keeps what is there, and says so.
            uint32_t present = uint32_t(std::min<int64_t>(size, length - data));
            bool pad = (present & 1) != 0;
            chunks.push_back({position, present, pad});
            outputLength += 8 + int64_t(present) + (pad ? 1 : 0);
            position = next;
        }
        uint32_t infoPad = uint32_t(m_info.size() & 1);
        if (!m_info.empty()) {
            writeLE32(m_info.data() + 4, uint32_t(m_info.size() - 8));
            outputLength += int64_t(m_info.size()) + infoPad;
        }
        if (outputLength - 8 > int64_t(UINT32_MAX))
            throw CFileCorruptedError(m_uri);

        writeLE32(header + 4, uint32_t(outputLength - 8));
        output.write(header, 12);
        std::vector<uint8_t> buffer(kCopyBlockSize);
        for (const SChunk& chunk : chunks) {
            uint8_t chunkHeader[8];
            readAt(*input, chunk.position, chunkHeader, 8);
            writeLE32(chunkHeader + 4, chunk.size);
            output.write(chunkHeader, 8);
            int64_t left = int64_t(chunk.size);
            while (left > 0) {
                int32_t count = int32_t(std::min<int64_t>(left, kCopyBlockSize));
                input->readExactly(buffer.data(), count);
                output.write(buffer.data(), count);
                left -= count;
            }
            if (chunk.pad) {
                uint8_t zero = 0;
                output.write(&zero, 1);
            }
        }
        if (!m_info.empty()) {
            output.write(m_info.data(), int32_t(m_info.size()));
            if (infoPad) {
                uint8_t zero = 0;
                output.write(&zero, 1);
            }
        }
        input->close();
    });
    m_modified = false;
}

void CRIFFTag::setTitle(const String& value) { writeField("INAM", value); }
String CRIFFTag::getTitle() { return readField("INAM"); }
void CRIFFTag::setArtist(const String& value) { writeField("IART", value); }
String CRIFFTag::getArtist() { return readField("IART"); }
void CRIFFTag::setAlbum(const String& value) { writeField("IPRD", value); }
String CRIFFTag::getAlbum() {
    String album = readField("IPRD");
    return album->isEmpty() ? readField("IALB") : album;
}
String CRIFFTag::getAlbumArtist() { return String(u""); }
void CRIFFTag::setTrackNumber(const String& value) { writeField("ITRK", value); }
String CRIFFTag::getTrackNumber() { return readField("ITRK"); }
void CRIFFTag::setYear(const String& value) { writeField("ICRD", value); }
String CRIFFTag::getYear() { return readField("ICRD"); }
void CRIFFTag::setGenre(const String& value) { writeField("IGNR", value); }
String CRIFFTag::getGenre() { return readField("IGNR"); }
void CRIFFTag::setComment(const String& value) { writeField("ICMT", value); }
String CRIFFTag::getComment() { return readField("ICMT"); }

} // namespace filetag::rifftag
