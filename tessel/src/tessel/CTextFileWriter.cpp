#include "tessel/CTextFileWriter.h"

#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/CStringLineTokenizerEnum.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <string>

namespace tessel {

CTextFileWriter::CTextFileWriter(const IURI& uri, bool flushEachWrite)
    : m_flushEachWrite(flushEachWrite), m_kind(eBOMUTF8) {
    P<IStreamManager> streams = getStreamManager();
    m_stream = streams->createOutStream(uri, eShareExclusive, eCreateAlways, false);
}

CTextFileWriter::CTextFileWriter(IOutStream* stream, bool flushEachWrite)
    : m_flushEachWrite(flushEachWrite), m_kind(eBOMNone), m_stream(stream) {
    if (!m_stream)
        throw CInvalidArgError(u"no stream", u"CTextFileWriter::CTextFileWriter", nullptr, &typeid(CTextFileWriter));
}

CTextFileWriter::~CTextFileWriter() {
    // A failure here (a stream closed by its owner, a full disk) has nobody to go to.
    try {
        m_stream->flush();
    } catch (const CException&) {
    }
}

void CTextFileWriter::setBOMType(int32_t kind) {
    m_kind = kind;
    switch (kind) {
    case eBOMNone:
        m_encoding = eTextCodePage;
        break;
    case eBOMUTF16LE:
        m_encoding = eTextUTF16;
        break;
    case eBOMUTF32LE:
        m_encoding = eTextUTF32;
        break;
    default:
        m_encoding = eTextUTF8;
        break;
    }
}

void CTextFileWriter::write(const String& text) {
    if (!m_markWritten && m_kind != eBOMNone) {
        m_markWritten = true;
        static const uint8_t utf8Mark[] = {0xEF, 0xBB, 0xBF};
        static const uint8_t utf16Mark[] = {0xFF, 0xFE};
        if (m_kind == eBOMUTF8) {
            m_stream->write(utf8Mark, sizeof utf8Mark);
        } else if (m_kind == eBOMUTF16LE) {
            m_stream->write(utf16Mark, sizeof utf16Mark);
        } else {
            CStringFormat message(u"CTextFileWriter::write: BOM Type not supported (%d)");
            message.pushInt(m_kind);
            throw CException(message.toString());
        }
    }
    String converted;
    switch (m_encoding) {
    case eTextCodePage:
        converted = toCodePage(text);
        break;
    case eTextUTF16:
        converted = toUTF16(text);
        break;
    case eTextUTF32:
        converted = toUTF32(text);
        break;
    default:
        converted = toUTF8(text);
        break;
    }
    m_stream->write(converted->getData(), converted->getByteLength());
    if (m_flushEachWrite)
        m_stream->flush();
}

namespace {

void appendUnits(std::u16string& target, const String& text) {
    String wide = toWChar(text);
    target.append(reinterpret_cast<const char16_t*>(wide->getData()), size_t(wide->getByteLength() / 2));
}

} // namespace

void CTextFileWriter::writeLines(const String& text) {
    P<ISystem> system = getSystem();
    String separator = system->getLineSeparator();
    CStringLineTokenizerEnum lines(text);
    // Gathered in one buffer: joining Strings line by line would copy the text each time.
    std::u16string all;
    while (lines.hasMoreElements()) {
        appendUnits(all, lines.next());
        appendUnits(all, separator);
    }
    write(fromWChar(all.c_str(), int32_t(all.size())));
}

void CTextFileWriter::flush() {
    m_stream->flush();
}

} // namespace tessel
