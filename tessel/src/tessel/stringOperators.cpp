#include "tessel/stringOperators.h"

#include "tessel/IString.h"

namespace tessel {

// The new object exists before the assignment, so a failed join leaves the String as it was.
String& appendString(String& string, const char* text) {
    String joined(string->append(text));
    return string = joined;
}

String& appendWideText(String& string, const char16_t* text) {
    String joined(string->append(text));
    return string = joined;
}

String joinString(const String& first, const String& second) {
    return String(first->append(second));
}

String joinWideText(const char16_t* text, const String& string) {
    return String(string->prepend(text));
}

} // namespace tessel
