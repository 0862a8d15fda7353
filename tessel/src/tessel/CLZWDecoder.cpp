#include "tessel/CLZWDecoder.h"

#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"

namespace tessel {

namespace {

constexpr int kMaxCodeBits = 16;

int bitLength(int value) {
    int bits = 1;
    while (bits < 31 && (value >> bits) != 0)
        ++bits;
    return bits;
}

[[noreturn]] void invalidArgument(const char16_t* name) {
    throw CInvalidArgError(String(name), String(u"CLZWDecoder::CLZWDecoder"));
}

} // namespace

CLZWDecoder::CLZWDecoder(int maximumCodeBits, int largestRootSymbol, int initialCodeBits, int outputBits)
    : m_reader(nullptr, 0, CBitReader::kLeastSignificantFirst) {
    if (maximumCodeBits < 1 || maximumCodeBits > kMaxCodeBits)
        invalidArgument(u"maximumCodeBits");
    m_maximumCodeBits = maximumCodeBits;
    m_tableSize = int32_t(1) << maximumCodeBits;
    if (largestRootSymbol < 0 || largestRootSymbol + 3 > m_tableSize)
        invalidArgument(u"largestRootSymbol");
    m_symbolBits = bitLength(largestRootSymbol);
    m_prefixMask = ~((uint32_t(1) << m_symbolBits) - 1);
    m_suffixMask = (uint32_t(1) << m_symbolBits) - 1;
    if (initialCodeBits <= 0) {
        initialCodeBits = m_symbolBits < 2 ? 2 : m_symbolBits;
        if (largestRootSymbol + 2 >= (1 << initialCodeBits) + 1)
            ++initialCodeBits;
    }
    // Wider codes than the table holds could name entries beyond it.
    if (initialCodeBits > maximumCodeBits)
        invalidArgument(u"initialCodeBits");
    m_initialCodeBits = initialCodeBits;
    if (outputBits == -1)
        outputBits = m_symbolBits;
    if (outputBits < 1 || outputBits > 32)
        invalidArgument(u"outputBits");
    m_outputBits = outputBits;
    m_clearCode = largestRootSymbol + 1;
    m_endCode = largestRootSymbol + 2;
    m_firstNewCode = largestRootSymbol + 3;
    m_nextCode = m_firstNewCode;
    m_currentCodeBits = m_initialCodeBits;
    m_codeLimit = (int32_t(1) << m_initialCodeBits) - 1;
    m_table.reset(new uint32_t[size_t(m_tableSize)]);
    for (int32_t i = 0; i < m_tableSize; ++i)
        m_table[i] = i < m_nextCode ? uint32_t(i) : 0;
    m_stack.reset(new uint32_t[size_t(m_tableSize)]);
}

bool CLZWDecoder::codeFits(int32_t availableBytes) const {
    return (m_reader.getBitPosition() + m_currentCodeBits + 7) / 8 <= availableBytes;
}

int32_t CLZWDecoder::decode(int32_t availableBytes) {
    if (!m_output)
        throw CInvalidObjectStateError(String(u"no output"), nullptr, &typeid(CLZWDecoder));
    m_symbolsWritten = 0;
    if (!codeFits(availableBytes))
        return 0;
    for (;;) {
        const int32_t code = int32_t(m_reader.readBits(m_currentCodeBits));
        if (code == m_endCode)
            return m_symbolsWritten;
        if (code == m_clearCode) {
            m_currentCodeBits = m_initialCodeBits;
            m_nextCode = m_firstNewCode;
            m_codeLimit = (int32_t(1) << m_initialCodeBits) - 1;
            // The clear code never becomes a prefix.
            m_previousCode = -1;
        } else if (code < m_nextCode) {
            m_firstSymbol = -1;
            writeString(code);
            if (m_previousCode != -1 && m_nextCode < m_tableSize)
                addEntry(m_previousCode, m_firstSymbol);
            m_previousCode = code;
        } else if (code == m_nextCode && m_previousCode != -1 && m_nextCode < m_tableSize) {
            addEntry(m_previousCode, m_firstSymbol);
            writeString(code);
            m_previousCode = code;
        } else {
            // Beyond the table, or a repeat of a string that does not exist yet.
            throw CFileCorruptedError();
        }
        if (!codeFits(availableBytes))
            return m_symbolsWritten;
    }
}

void CLZWDecoder::addEntry(int32_t prefix, int32_t symbol) {
    m_table[m_nextCode] = (uint32_t(prefix + 1) << m_symbolBits) | uint32_t(symbol);
    ++m_nextCode;
    if (m_nextCode > m_codeLimit && m_currentCodeBits < m_maximumCodeBits) {
        ++m_currentCodeBits;
        m_codeLimit = m_codeLimit * 2 + 1;
    }
}

void CLZWDecoder::writeString(int32_t code) {
    // Iterative: a crafted stream can chain thousands of entries. Every prefix lies below
    // its entry, so the chain ends within the table.
    int32_t depth = 0;
    uint32_t entry = m_table[code];
    for (;;) {
        m_stack[depth++] = entry & m_suffixMask;
        const uint32_t prefix = (entry & m_prefixMask) >> m_symbolBits;
        if (prefix == 0 || depth >= m_tableSize)
            break;
        entry = m_table[prefix - 1];
    }
    if (m_firstSymbol == -1)
        m_firstSymbol = int32_t(m_stack[depth - 1]);
    while (depth > 0) {
        m_output->writeBits(m_stack[--depth], m_outputBits);
        ++m_symbolsWritten;
    }
}

} // namespace tessel
