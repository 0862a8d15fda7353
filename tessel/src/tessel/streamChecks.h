#pragma once

#include "tessel/CException.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <cstdint>

namespace tessel {

// Argument checks shared by the stream classes; a failure names the method and quotes
// the value.
[[noreturn]] inline void throwStreamArgError(const char16_t* what, int64_t value, const char16_t* method,
                                             IBase* object) {
    String argument(what);
    argument.append(String(u" '")).append(int64ToString(value)).append(String(u"'"));
    throw CInvalidArgError(argument, String(method), object);
}

inline void checkStreamCount(int32_t count, const char16_t* method, IBase* object) {
    if (count < 0)
        throwStreamArgError(u"count", count, method, object);
}

inline void checkStreamBuffer(const void* buffer, int32_t count, const char16_t* method, IBase* object) {
    checkStreamCount(count, method, object);
    if (!buffer && count > 0)
        throw CInvalidArgError(String(u"no buffer"), String(method), object);
}

} // namespace tessel
