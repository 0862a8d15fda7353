#pragma once

#include "tessel/CObject.h"
#include "tessel/CStringLineTokenizerEnum.h"
#include "tessel/CTextFileWriter.h"
#include "tessel/IInStream.h"
#include "tessel/ITextFileReader.h"
#include "tessel/P.h"

namespace tessel {

class IURI;

// Reads a whole file or stream at construction, recognises a byte-order mark and decodes
// the text; without a mark the assumed encoding (ETextEncoding) applies.
class CTextFileReader : public CObject, public virtual ITextFileReader {
public:
    CTextFileReader(const IURI& uri, int32_t assumedEncoding);
    CTextFileReader(IInStream* stream, int32_t assumedEncoding);
    ~CTextFileReader() override;

    bool hasMoreLines() override;
    void reset() override;
    String readLine() override;
    String readRest() override;
    int32_t getLineCount() override;
    String getText() override;

private:
    void load(int32_t assumedEncoding);

    String m_text;
    P<IInStream> m_stream;
    // Made on the first use of lines, so reading the whole text costs no copy of it.
    CStringLineTokenizerEnum& lines();
    P<CStringLineTokenizerEnum> m_lines;
};

} // namespace tessel
