#pragma once

#include "filetag/CoverArtType.h"

#include "tessel/CMimeType.h"
#include "tessel/IInStream.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IMemoryManager.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <taglib/tstring.h>

#include <cstdint>
#include <string>

namespace filetag {

// Text from TagLib: a string of Latin-1 characters only is read through the code page
// (Windows-1252), any other as Unicode.
tessel::String fromTagLibString(const TagLib::String& text);
// Text to TagLib, as UTF-8.
TagLib::String toTagLibString(const tessel::String& text);
// The local path of the URI as UTF-8, the form TagLib's file names take on Linux; empty for
// a URI without one.
std::string toTagLibFileName(const tessel::IURI& uri);

// A block of `size` bytes from the manager, or a plain block without one; none below 1.
tessel::P<tessel::IMemoryBlock> createMemoryBlock(int size, tessel::IMemoryManager* manager);
// A new block holding a copy of the bytes; none for no bytes.
tessel::P<tessel::IMemoryBlock> copyToMemoryBlock(const void* data, int size, tessel::IMemoryManager* manager);
// The whole file in one block; none for an empty file. The stream manager's errors pass on.
tessel::P<tessel::IMemoryBlock> readFileIntoMemoryBlock(const tessel::IURI& uri, tessel::IMemoryManager* manager);

// A MIME type can be built from the text in its strict form.
bool isValidMimeType(const tessel::String& text);
// The MIME type of a picture recognised by its first bytes (JFIF JPEG, PNG, BMP, GIF); none
// for anything else.
tessel::P<tessel::CMimeType> guessMimeType(tessel::IInStream* stream);
// The same for a picture's bytes, read through a buffered stream of the manager.
tessel::P<tessel::CMimeType> guessPictureMimeType(const void* data, int size, tessel::IMemoryManager* manager);
// "type/subtype" of a MIME type.
tessel::String mimeTypeText(const tessel::CMimeType& mimeType);

} // namespace filetag
