#pragma once

// Functions beside the engine objects: disc types, the per-thread error slot, wide-text
// and path helpers, the URI composer and the locale's language tag.

#include "ursa/IManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Disc types: their engine names ("UNKNOWN" for any other number) and classes.
ursa::IString* GetDiscTypeName(int32_t type);
// 0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD, -1 for an unknown type.
int32_t GetDiscTypeFamily(int32_t type);
bool IsReadOnlyDiscType(int32_t type);
bool IsRewritableDiscType(int32_t type);
bool IsWritableDiscType(int32_t type);

// True for a code of 0 or below.
bool IsFailure(int32_t code);
// Stores the code and the object (referenced) for the calling thread; codes above 0 are
// not stored.
void SetThreadError(int32_t code, ursa::IInterface* errorObject);
// The calling thread's code; 0 on a thread that stored none.
int32_t GetThreadError();

// The frame part (0 to 74) of the minute-second-frame address of a block address.
int32_t GetMsfFrame(int64_t blockAddress);

// A URI from its parts (null for a part not given), escaped as engine URIs are: "\" in
// the path becomes "/", every byte outside the kept characters becomes "%xx". Writes at
// most `outSize` bytes with the terminator into `out` (may be null) and answers the
// length the whole URI needs, terminator included.
size_t composeUri(const char* scheme, const char* user, const char* password, const char* host, const char* port,
                  const char* path, char* out, size_t outSize);
std::string composeUri(const char* scheme, const char* user, const char* password, const char* host,
                       const char* port, const char* path);

// The user's locale as lower-case language, hyphen, country ("de-at"); "en" for the C
// locale. Read from LC_ALL, LC_MESSAGES and LANG, in that order.
std::string GetLocaleLanguageTag();

// Wide-text functions on zero-terminated UTF-16.
char16_t* wideCopy(char16_t* target, const char16_t* source);
// Copies at most `count` units; pads with terminators as strncpy does.
char16_t* wideCopyN(char16_t* target, const char16_t* source, size_t count);
char16_t* wideAppend(char16_t* target, const char16_t* source);
// Appends at most `count` units and a terminator.
char16_t* wideAppendN(char16_t* target, const char16_t* source, size_t count);
// The difference of the first unequal units, 0 when equal.
int wideCompare(const char16_t* left, const char16_t* right);
size_t wideLength(const char16_t* text);
// The first unit of `text` that is one of `set`, or null.
const char16_t* wideFindAnyOf(const char16_t* text, const char16_t* set);

// Splits a path into drive ("C:"), folder (up to the last "\" or "/"), name and extension
// (from the last "."); any part may be null.
void splitPath(const char16_t* path, std::u16string* drive, std::u16string* folder, std::u16string* name,
               std::u16string* extension);
std::u16string GetPathExtension(const char16_t* path);
// Folder (drive and folder joined), name and extension.
void SplitPathParts(const char16_t* path, std::u16string* folder, std::u16string* name, std::u16string* extension);

// Text of Linux (UTF-8) and wide text.
std::u16string narrowToWide(const std::string& text);
std::string wideToNarrow(const std::u16string& text);

// The bound engine's manager, referenced, or null before an engine was bound.
ursa::IManager* GetEngineManager();
// The manager's interface 19, referenced, or null.
ursa::IInterface* GetEngineManagerPart();
