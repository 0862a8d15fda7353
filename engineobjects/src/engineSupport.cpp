#include "engineobjects/engineSupport.h"

#include "engineBinding.h"
#include "tessel/stringConv.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

struct SDiscType {
    const char* name;
    int32_t family;
    bool readOnly;
    bool rewritable;
    bool writable;
};

const SDiscType kDiscTypes[] = {
    {"CD-ROM", 0, true, false, false},       {"CD-R", 0, false, false, true},
    {"CD-RW", 0, false, true, true},         {"DVD-ROM", 1, true, false, false},
    {"DVD-RAM", 1, false, true, true},       {"DVD-R", 1, false, false, true},
    {"DVD+R", 1, false, false, true},        {"DVD-RW", 1, false, true, true},
    {"DVD+RW", 1, false, true, true},        {"DVD+R DL", 1, false, false, true},
    {"DVD-RW (RO)", 1, false, true, true},   {"DVD-R DL", 1, false, false, true},
    {"DVD-R DL (LJ)", 1, false, false, false}, {"BD-ROM", 2, true, false, false},
    {"BD-R", 2, false, false, true},         {"BD-R (RR)", 2, false, true, false},
    {"BD-RE", 2, false, true, true},         {"HDDVD-ROM", 3, true, false, false},
    {"HDDVD-R", 3, false, false, true},      {"HDDVD-RW", 3, false, true, true},
};
const SDiscType kUnknownDiscType = {"UNKNOWN", -1, false, false, false};

const SDiscType& discType(int32_t type) {
    return type >= 0 && type < static_cast<int32_t>(std::size(kDiscTypes)) ? kDiscTypes[type] : kUnknownDiscType;
}

// The calling thread's error slot; a new thread starts at 0 and its object goes with it.
struct SThreadError {
    int32_t code = 0;
    ursa::IInterface* object = nullptr;
    ~SThreadError() {
        if (object)
            object->Release();
    }
};
thread_local SThreadError t_threadError;

bool keptInName(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_';
}

bool keptInPath(unsigned char c) {
    return keptInName(c) || c == '/' || c == ':' || c == '?' || c == '\\';
}

void escapeInto(std::string& result, const char* text, bool path) {
    static const char digits[] = "0123456789abcdef";
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80 && (path ? keptInPath(c) : keptInName(c))) {
            result += c == '\\' ? '/' : static_cast<char>(c);
        } else {
            result += '%';
            result += digits[c >> 4];
            result += digits[c & 15];
        }
    }
}

} // namespace

ursa::IString* GetDiscTypeName(int32_t type) {
    ursa::CPtr<ursa::IManager> manager(GetEngineManager());
    return manager ? manager->CreateString(discType(type).name, -1) : nullptr;
}

int32_t GetDiscTypeFamily(int32_t type) {
    return discType(type).family;
}

bool IsReadOnlyDiscType(int32_t type) {
    return discType(type).readOnly;
}

bool IsRewritableDiscType(int32_t type) {
    return discType(type).rewritable;
}

bool IsWritableDiscType(int32_t type) {
    return discType(type).writable;
}

bool IsFailure(int32_t code) {
    return code <= 0;
}

void SetThreadError(int32_t code, ursa::IInterface* errorObject) {
    if (code > 0)
        return;
    if (errorObject)
        errorObject->AddRef();
    if (t_threadError.object)
        t_threadError.object->Release();
    t_threadError.code = code;
    t_threadError.object = errorObject;
}

int32_t GetThreadError() {
    return t_threadError.code;
}

int32_t GetMsfFrame(int64_t blockAddress) {
    const int64_t t = blockAddress + 150;
    const int64_t minutes = t / 4500;
    const int64_t seconds = (t - 4500 * minutes) / 75;
    return static_cast<int32_t>(t - 4500 * minutes - 75 * seconds);
}

std::string composeUri(const char* scheme, const char* user, const char* password, const char* host,
                       const char* port, const char* path) {
    std::string result;
    if (scheme)
        escapeInto(result, scheme, false);
    result += "://";
    if (user)
        escapeInto(result, user, false);
    if (password) {
        result += ':';
        escapeInto(result, password, false);
    }
    if (user)
        result += '@';
    if (host)
        escapeInto(result, host, false);
    if (port) {
        result += ':';
        escapeInto(result, port, false);
    }
    result += '/';
    if (path)
        escapeInto(result, path, true);
    return result;
}

size_t composeUri(const char* scheme, const char* user, const char* password, const char* host, const char* port,
                  const char* path, char* out, size_t outSize) {
    const std::string uri = composeUri(scheme, user, password, host, port, path);
    if (out && outSize > 0) {
        const size_t count = std::min(uri.size(), outSize - 1);
        std::memcpy(out, uri.data(), count);
        out[count] = '\0';
    }
    return uri.size() + 1;
}

std::string GetLocaleLanguageTag() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    const size_t end = locale.find_first_of(".@");
    if (end != std::string::npos)
        locale.erase(end);
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return "en";
    std::string language = locale.substr(0, locale.find('_'));
    std::string country = locale.find('_') == std::string::npos ? std::string() : locale.substr(locale.find('_') + 1);
    std::string tag = country.empty() ? language : language + "-" + country;
    for (char& c : tag)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tag.size() > 31)
        tag.resize(31);
    return tag;
}

char16_t* wideCopy(char16_t* target, const char16_t* source) {
    char16_t* p = target;
    while ((*p++ = *source++))
        ;
    return target;
}

char16_t* wideCopyN(char16_t* target, const char16_t* source, size_t count) {
    size_t i = 0;
    for (; i < count && source[i]; ++i)
        target[i] = source[i];
    for (; i < count; ++i)
        target[i] = 0;
    return target;
}

char16_t* wideAppend(char16_t* target, const char16_t* source) {
    wideCopy(target + wideLength(target), source);
    return target;
}

char16_t* wideAppendN(char16_t* target, const char16_t* source, size_t count) {
    char16_t* p = target + wideLength(target);
    size_t i = 0;
    for (; i < count && source[i]; ++i)
        p[i] = source[i];
    p[i] = 0;
    return target;
}

int wideCompare(const char16_t* left, const char16_t* right) {
    while (*left && *left == *right) {
        ++left;
        ++right;
    }
    return static_cast<int>(*left) - static_cast<int>(*right);
}

size_t wideLength(const char16_t* text) {
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

const char16_t* wideFindAnyOf(const char16_t* text, const char16_t* set) {
    for (; *text; ++text)
        for (const char16_t* s = set; *s; ++s)
            if (*text == *s)
                return text;
    return nullptr;
}

void splitPath(const char16_t* path, std::u16string* drive, std::u16string* folder, std::u16string* name,
               std::u16string* extension) {
    const std::u16string text = path ? path : u"";
    size_t start = 0;
    if (text.size() >= 2 && text[1] == u':')
        start = 2;
    const size_t lastSeparator = text.find_last_of(u"\\/");
    const size_t folderEnd = lastSeparator == std::u16string::npos || lastSeparator < start ? start : lastSeparator + 1;
    const size_t dot = text.rfind(u'.');
    const size_t nameEnd = dot == std::u16string::npos || dot < folderEnd ? text.size() : dot;
    if (drive)
        *drive = text.substr(0, start);
    if (folder)
        *folder = text.substr(start, folderEnd - start);
    if (name)
        *name = text.substr(folderEnd, nameEnd - folderEnd);
    if (extension)
        *extension = text.substr(nameEnd);
}

std::u16string GetPathExtension(const char16_t* path) {
    std::u16string extension;
    splitPath(path, nullptr, nullptr, nullptr, &extension);
    return extension;
}

void SplitPathParts(const char16_t* path, std::u16string* folder, std::u16string* name, std::u16string* extension) {
    std::u16string drive, directory;
    splitPath(path, &drive, &directory, name, extension);
    if (folder)
        *folder = drive + directory;
}

std::u16string narrowToWide(const std::string& text) {
    return tessel::wideStringFromUTF8(text);
}

std::string wideToNarrow(const std::u16string& text) {
    return tessel::utf8StringFromWide(text);
}

ursa::IManager* GetEngineManager() {
    const SEngineEntryPoints& entries = engineEntryPoints();
    return entries.getMan ? entries.getMan() : nullptr;
}

ursa::IInterface* GetEngineManagerPart() {
    ursa::CPtr<ursa::IManager> manager(GetEngineManager());
    return ursa::queryInterface<ursa::IInterface>(manager.get(), 19);
}
