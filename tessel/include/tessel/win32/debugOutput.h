#pragma once

// Trace and debugger output. Linux has no debugger output channel; lines go to standard
// error as UTF-8.

// Writes "vlm_trace: <file> (<line>)\n", or with a comment
// "vlm_trace: <file> (<line>) c=<comment>\n", in one write. A line longer than 1023
// characters is cut there. Null texts count as empty.
void vlm_trace(int line, const char16_t* file, const char16_t* comment);

namespace tessel::win32 {

// Writes the text as it is (no line break added), in one write.
void writeDebugOutput(const char16_t* text);

// Sleeps for one millisecond.
void pauseOneMillisecond();

} // namespace tessel::win32
