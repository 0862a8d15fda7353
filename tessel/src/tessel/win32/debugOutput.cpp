#include "tessel/win32/debugOutput.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

// The trace line's buffer, its terminator included.
constexpr size_t kTraceLineUnits = 1024;

// Fills a fixed buffer, dropping what no longer fits.
class CLineBuffer {
public:
    void append(const char16_t* text) {
        if (!text)
            return;
        for (; *text && m_length < kTraceLineUnits - 1; ++text)
            m_units[m_length++] = *text;
    }
    void appendAscii(const char* text, size_t length) {
        for (size_t i = 0; i < length && m_length < kTraceLineUnits - 1; ++i)
            m_units[m_length++] = char16_t(static_cast<unsigned char>(text[i]));
    }
    void appendNumber(int value) {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        appendAscii(digits, size_t(result.ptr - digits));
    }
    // The text; a surrogate pair cut in half at the end is dropped.
    const char16_t* finish() {
        if (m_length == kTraceLineUnits - 1 && m_units[m_length - 1] >= 0xD800 && m_units[m_length - 1] < 0xDC00)
            --m_length;
        m_units[m_length] = 0;
        return m_units;
    }

private:
    char16_t m_units[kTraceLineUnits];
    size_t m_length = 0;
};

void writeAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= size_t(written);
    }
}

} // namespace

void vlm_trace(int line, const char16_t* file, const char16_t* comment) {
    CLineBuffer buffer;
    buffer.append(u"vlm_trace: ");
    buffer.append(file);
    buffer.append(u" (");
    buffer.appendNumber(line);
    if (comment && *comment) {
        buffer.append(u") c=");
        buffer.append(comment);
        buffer.append(u"\n");
    } else {
        buffer.append(u")\n");
    }
    tessel::win32::writeDebugOutput(buffer.finish());
}

namespace tessel::win32 {

void writeDebugOutput(const char16_t* text) {
    if (!text || !*text)
        return;
    const String utf8 = toUTF8(fromWChar(text));
    writeAll(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

void pauseOneMillisecond() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace tessel::win32
