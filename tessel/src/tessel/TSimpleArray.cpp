#include "tessel/TSimpleArray.h"

#include "tessel/CException.h"

#include <string>

namespace tessel {

namespace {

String quoted(const char* what, int64_t value) {
    std::string text = std::string(what) + " '" + std::to_string(value) + "'";
    return String(std::u16string(text.begin(), text.end()).c_str());
}

} // namespace

void throwArrayIndexError(const char16_t* method, int64_t index, IBase* object) {
    throw CInvalidArgError(quoted("index out of range", index), String(method), object);
}

void throwArrayCountError(const char16_t* method, int64_t count, IBase* object) {
    throw CInvalidArgError(quoted("invalid count", count), String(method), object);
}

} // namespace tessel
