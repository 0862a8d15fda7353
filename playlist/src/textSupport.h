#pragma once

#include "playlist/IPlaylistItem.h"

#include "tessel/IArray.h"
#include "tessel/IURI.h"
#include "tessel/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace playlist::detail {

// The UTF-16 units of a text; a null string gives none.
std::u16string wideOf(const tessel::String& text);
tessel::String stringOf(const std::u16string& text);
std::string utf8Of(const tessel::String& text);
tessel::String fromUtf8(const char* text);

bool isNullOrEmpty(const tessel::String& text);
// Line breaks (and with `tabs` also tabs) as blanks, so that a written text stays one
// field of one line.
tessel::String oneLine(const tessel::String& text, bool tabs = false);
bool hasLineBreak(const tessel::String& text);

// A number of seconds, -1 for a text that is no finite number.
double parseSeconds(const tessel::String& text);

// Halves away from zero, within the range of the result.
int64_t roundToInt64(double value);
std::u16string decimal(int64_t value);

// Trims the character from both ends.
std::u16string trimmed(const std::u16string& text, char16_t c = u' ');
bool startsWith(const std::u16string& text, const char16_t* prefix);

// Whether a writer takes the item: a location that is neither empty, nor a folder, nor
// on a portable device; with `fileOnly` one without scheme or of the scheme "file".
bool isWritableLocation(const tessel::IURI* location, bool fileOnly);

// The items of the list that a writer takes, in order, with their locations; the list
// keeps the items alive.
struct SWritableItem {
    IPlaylistItem* item;
    tessel::P<tessel::IURI> location;
};
std::vector<SWritableItem> writableItems(tessel::IArray& items, bool fileOnly);

// Replaces the file whole with the text, in UTF-8 (with its mark when asked for) or in
// the code page.
enum class ETextForm { UTF8, UTF8WithMark, CodePage };
void writeWholeText(const tessel::IURI& uri, const tessel::String& text, ETextForm form);
void writeWholeBytes(const tessel::IURI& uri, const std::string& bytes);

// The folder of a playlist's URI (from a copy of it), null without one.
tessel::P<tessel::IURI> folderOf(const tessel::IURI& uri);

} // namespace playlist::detail
