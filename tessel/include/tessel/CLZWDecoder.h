#pragma once

#include "tessel/CBitReader.h"
#include "tessel/CBitWriter.h"
#include "tessel/P.h"

#include <cstdint>
#include <memory>

namespace tessel {

// Decodes LZW data with clear and end codes and growing code sizes, as GIF images
// carry it. The owner sets the output, then for each chunk of data resets the reader
// onto it (keeping the bit offset the previous chunk left) and calls `decode`.
class CLZWDecoder {
public:
    // maximumCodeBits 1 to 16; initialCodeBits <= 0 computes the width from the largest
    // root symbol; outputBits -1 writes each symbol with as many bits as the largest root
    // symbol needs. Other values raise CInvalidArgError.
    CLZWDecoder(int maximumCodeBits, int largestRootSymbol, int initialCodeBits = 0, int outputBits = -1);
    CLZWDecoder(const CLZWDecoder&) = delete;
    CLZWDecoder& operator=(const CLZWDecoder&) = delete;

    void setOutput(CBitWriter* output) { m_output = output; }
    CBitReader& getReader() { return m_reader; }

    // Decodes whole codes from the reader's chunk of `availableBytes` bytes and returns
    // the symbols written by this call. Stops at the end code or where the next code
    // would pass the chunk. Codes that do not fit the table raise CFileCorruptedError.
    int32_t decode(int32_t availableBytes);

    int getCurrentCodeBits() const { return m_currentCodeBits; }
    int32_t getNextCode() const { return m_nextCode; }
    int32_t getClearCode() const { return m_clearCode; }
    int32_t getEndCode() const { return m_endCode; }

private:
    bool codeFits(int32_t availableBytes) const;
    void addEntry(int32_t prefix, int32_t symbol);
    void writeString(int32_t code);

    std::unique_ptr<uint32_t[]> m_table;
    int32_t m_nextCode;
    int32_t m_tableSize;
    int m_maximumCodeBits;
    int m_symbolBits;
    uint32_t m_prefixMask;
    uint32_t m_suffixMask;
    int m_initialCodeBits;
    int32_t m_firstNewCode;
    int32_t m_clearCode;
    int32_t m_endCode;
    int32_t m_symbolsWritten = 0;
    int32_t m_firstSymbol = -1;
    int32_t m_codeLimit;
    int32_t m_previousCode = -1;
    P<CBitWriter> m_output;
    int m_outputBits;
    CBitReader m_reader;
    int m_currentCodeBits;
    // Suffixes of one string, collected back to front.
    std::unique_ptr<uint32_t[]> m_stack;
};

} // namespace tessel
