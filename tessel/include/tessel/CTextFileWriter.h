#pragma once

#include "tessel/CObject.h"
#include "tessel/IOutStream.h"
#include "tessel/ITextFileWriter.h"
#include "tessel/P.h"

namespace tessel {

class IURI;

// Text encodings of the text files, by number.
enum ETextEncoding : int32_t {
    eTextCodePage = 0,
    eTextLatin1 = 1,
    eTextUTF8 = 2,
    eTextUTF16 = 3,
    eTextUTF32 = 4,
};

// Byte-order-mark kinds as the reader reports them and the writer is set to.
enum EBOMType : int32_t {
    eBOMNone = 0,
    eBOMUTF8 = 1,
    eBOMUTF16BE = 2,
    eBOMUTF16LE = 3,
    eBOMUTF32BE = 4,
    eBOMUTF32LE = 5,
    eBOMUTF7 = 6,
    eBOMUTF1 = 7,
    eBOMUTFEBCDIC = 8,
    eBOMSCSU = 9,
    eBOMBOCU1 = 10,
    eBOMGB18030 = 11,
};

// Writes strings to a file or stream. The mark goes out with the first write.
class CTextFileWriter : public CObject, public virtual ITextFileWriter {
public:
    // Creates or replaces the file, for this writer alone; UTF-8 with its mark.
    CTextFileWriter(const IURI& uri, bool flushEachWrite);
    // UTF-8 without a mark.
    CTextFileWriter(IOutStream* stream, bool flushEachWrite);
    ~CTextFileWriter() override;

    void writeLines(const String& text) override;
    void write(const String& text) override;
    void flush() override;
    void setBOMType(int32_t kind) override;

private:
    bool m_flushEachWrite;
    bool m_markWritten = false;
    int32_t m_kind;
    int32_t m_encoding = eTextUTF8;
    P<IOutStream> m_stream;
};

} // namespace tessel
