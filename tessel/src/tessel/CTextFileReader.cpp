#include "tessel/CTextFileReader.h"

#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace tessel {

namespace {

// Streams up to this size get a buffer of their size before they are read.
constexpr int64_t kPresizeLimit = int64_t(512) << 20;

// Bytes behind each mark kind.
constexpr int32_t kMarkLength[] = {0, 3, 2, 2, 4, 4, 2, 3, 4, 3, 2, 4};

int32_t detectBOMType(const uint8_t* b, int32_t n) {
    if (n == 4 && b[0] == 0x00)
        return (b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) ? eBOMUTF32BE : eBOMNone;
    if (n == 4 && b[0] == 0xFF) {
        if (b[1] != 0xFE)
            return eBOMNone;
        return (b[2] == 0x00 && b[3] == 0x00) ? eBOMUTF32LE : eBOMUTF16LE;
    }
    if (n == 4 && b[0] == 0xDD)
        return (b[1] == 0x73 && b[2] == 0x66 && b[3] == 0x73) ? eBOMUTFEBCDIC : eBOMNone;
    if (n == 4 && b[0] == 0x84)
        return (b[1] == 0x31 && b[2] == 0x95 && b[3] == 0x33) ? eBOMGB18030 : eBOMNone;
    if (n >= 3) {
        if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
            return eBOMUTF8;
        if (b[0] == 0xF7 && b[1] == 0x64 && b[2] == 0x4C)
            return eBOMUTF1;
        if (b[0] == 0x0E && b[1] == 0xFE && b[2] == 0xFF)
            return eBOMSCSU;
    }
    if (n >= 2) {
        if (b[0] == 0xFE && b[1] == 0xFF)
            return eBOMUTF16BE;
        if (b[0] == 0xFF && b[1] == 0xFE)
            return eBOMUTF16LE;
        // "+/" alone begins ordinary text too; only the whole encoded U+FEFF is a mark.
        if (n == 4 && b[0] == 0x2B && b[1] == 0x2F && b[2] == 0x76 &&
            (b[3] == 0x38 || b[3] == 0x39 || b[3] == 0x2B || b[3] == 0x2F))
            return eBOMUTF7;
        if (b[0] == 0xFB && b[1] == 0xEE)
            return eBOMBOCU1;
    }
    return eBOMNone;
}

String wideString(const std::u16string& units) {
    return fromWChar(units.c_str(), int32_t(units.size()));
}

// UTF-32 in either byte order; values that are no character become U+FFFD.
String decodeUTF32(const uint8_t* data, int32_t length, bool bigEndian) {
    std::u32string text;
    text.reserve(size_t(length / 4));
    for (int32_t i = 0; i + 4 <= length; i += 4) {
        const uint8_t* p = data + i;
        char32_t c = bigEndian ? char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | p[3]
                               : char32_t(p[3]) << 24 | char32_t(p[2]) << 16 | char32_t(p[1]) << 8 | p[0];
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        text.push_back(c);
    }
    return toWChar(fromUTF32(text.c_str(), int32_t(text.size())));
}

String decodeUTF16BE(const uint8_t* data, int32_t length) {
    std::u16string units;
    units.reserve(size_t(length / 2));
    for (int32_t i = 0; i + 2 <= length; i += 2)
        units.push_back(char16_t(data[i] << 8 | data[i + 1]));
    return wcharFromUTF16(units.data(), int32_t(units.size() * 2));
}

// Encodings the library has no decoder of its own for. A byte that starts no valid
// sequence becomes U+FFFD; a sequence cut off at the end is dropped.
String decodeWithIconv(const char* encoding, const uint8_t* data, int32_t length) {
    iconv_t converter = iconv_open("UTF-16LE", encoding);
    if (converter == iconv_t(-1))
        throw CException(String(u"CTextFileReader: no decoder for ").append(fromUTF8(encoding)));
    std::u16string units;
    char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(data));
    size_t inLeft = size_t(length);
    char16_t chunk[1024];
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof chunk;
        size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        int error = errno;
        units.append(chunk, size_t(out - reinterpret_cast<char*>(chunk)) / 2);
        if (result != size_t(-1))
            continue;
        if (error == E2BIG)
            continue;
        if (error == EILSEQ) {
            units.push_back(u'\uFFFD');
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        break;
    }
    iconv_close(converter);
    return wideString(units);
}

String decode(const uint8_t* data, int32_t size, int32_t assumedEncoding) {
    static const uint8_t empty = 0;
    if (!data)
        data = &empty;
    int32_t kind = detectBOMType(data, size < 4 ? size : 4);
    if (kind == eBOMNone) {
        switch (assumedEncoding) {
        case eTextLatin1:
            return fromLatin1(reinterpret_cast<const char*>(data), size);
        case eTextUTF8:
            return wcharFromUTF8(reinterpret_cast<const char*>(data), size);
        case eTextUTF16:
            return wcharFromUTF16(data, size & ~1);
        case eTextUTF32:
            return decodeUTF32(data, size, false);
        default:
            return fromCodePage(reinterpret_cast<const char*>(data), size);
        }
    }
    const uint8_t* rest = data + kMarkLength[kind];
    int32_t restLength = size - kMarkLength[kind];
    switch (kind) {
    case eBOMUTF16BE:
        return decodeUTF16BE(rest, restLength);
    case eBOMUTF16LE:
        return wcharFromUTF16(rest, restLength & ~1);
    case eBOMUTF32BE:
        return decodeUTF32(rest, restLength, true);
    case eBOMUTF32LE:
        return decodeUTF32(rest, restLength, false);
    case eBOMUTF7: {
        // The mark's last character carries bits of the first character of the text, so
        // the whole content is decoded and the decoded mark dropped.
        String text = decodeWithIconv("UTF-7", data, size);
        if (text->getLength() > 0 && text->charAt(0) == 0xFEFF)
            text = String(text->slice(1, text->getLength()));
        return toWChar(text);
    }
    case eBOMGB18030:
        return decodeWithIconv("GB18030", rest, restLength);
    default:
        return wcharFromUTF8(reinterpret_cast<const char*>(rest), restLength);
    }
}

} // namespace

CTextFileReader::CTextFileReader(const IURI& uri, int32_t assumedEncoding) {
    P<IStreamManager> streams = getStreamManager();
    m_stream = streams->createInStream(uri, eShareReadWrite);
    load(assumedEncoding);
}

CTextFileReader::CTextFileReader(IInStream* stream, int32_t assumedEncoding) : m_stream(stream) {
    if (!m_stream)
        throw CInvalidArgError(u"no stream", u"CTextFileReader::CTextFileReader", nullptr, &typeid(CTextFileReader));
    load(assumedEncoding);
}

CTextFileReader::~CTextFileReader() = default;

void CTextFileReader::load(int32_t assumedEncoding) {
    // Room for the rest of a stream that tells its size, so the bytes are not moved as
    // the buffer grows; large pieces, so a file is read in a few calls.
    P<CMemoryIOStream> content;
    const int64_t size = m_stream->getSize();
    const int64_t position = size > 0 ? m_stream->getPosition() : -1;
    if (position >= 0 && size > position && size - position <= kPresizeLimit) {
        P<CMemoryBlock> block = make<CMemoryBlock>(int32_t(size - position));
        block->setSize(0);
        content = make<CMemoryIOStream>(block);
    } else {
        content = make<CMemoryIOStream>();
    }
    content->copyFrom(m_stream, nullptr, 1 << 20, nullptr);
    content->seek(0);
    P<IMemoryBlock> block = content->getMemoryBlock();
    m_text = decode(block->getData(), block->getSize(), assumedEncoding);
    m_lines = nullptr;
}

CStringLineTokenizerEnum& CTextFileReader::lines() {
    if (!m_lines)
        m_lines = make<CStringLineTokenizerEnum>(m_text);
    return *m_lines;
}

bool CTextFileReader::hasMoreLines() {
    return lines().hasMoreElements();
}

void CTextFileReader::reset() {
    lines().reset();
}

String CTextFileReader::readLine() {
    if (!lines().hasMoreElements())
        throw CException(u"Error readline. No more lines to read");
    return lines().next();
}

String CTextFileReader::readRest() {
    std::u16string rest;
    bool first = true;
    while (lines().hasMoreElements()) {
        if (!first)
            rest.push_back(u'\n');
        first = false;
        String line = toWChar(lines().next());
        rest.append(reinterpret_cast<const char16_t*>(line->getData()), size_t(line->getByteLength() / 2));
    }
    return wideString(rest);
}

int32_t CTextFileReader::getLineCount() {
    return lines().countTokens();
}

String CTextFileReader::getText() {
    return m_text;
}

} // namespace tessel
