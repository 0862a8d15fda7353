#pragma once

#include <cstdint>
#include <string>

namespace tessel::win32 {

// Swap files live in a private folder of the user: $XDG_RUNTIME_DIR/velmora, else
// $XDG_CACHE_HOME/velmora, else ~/.cache/velmora. The folder is made with mode 0700 and must
// be a real folder (no link) of this user that nobody else may enter; failures raise
// CFileError.
std::string getSwapFolder();
// A new, empty file "vlmswap_XXXXXX.swp" of mode 0600 in that folder, made exclusively
// with an unguessable name; its path.
std::string createSwapFile();
// Replaces the file's content by the bytes; links are not followed.
void writeSwapFile(const std::string& path, const uint8_t* data, int64_t size);
// Exactly `size` bytes from the start of the file; a shorter file raises CFileError.
void readSwapFile(const std::string& path, uint8_t* data, int64_t size);
// Removes the file; one already gone is no failure.
void removeSwapFile(const std::string& path);

} // namespace tessel::win32
