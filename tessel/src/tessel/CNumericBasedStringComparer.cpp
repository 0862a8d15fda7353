#include "tessel/CNumericBasedStringComparer.h"

#include "tessel/IString.h"

#include <string>
#include <vector>

namespace tessel {

namespace {

struct Run {
    bool digits;
    String text;
};

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Maximal runs of characters that are all ASCII digits or all not.
std::vector<Run> cutIntoRuns(const String& text) {
    std::vector<Run> runs;
    const int32_t length = text->getLength();
    if (length == 0)
        return runs;
    IString::Position start = IString::START;
    IString::Position pos = IString::START;
    bool digits = isDigit(text->charAt(pos));
    for (int32_t i = 0; i < length; ++i) {
        const IString::Position here = pos;
        const bool digit = isDigit(text->next(pos));
        if (digit != digits) {
            runs.push_back({digits, String(text->slice(start, here))});
            start = here;
            digits = digit;
        }
    }
    runs.push_back({digits, String(text->slice(start, IString::END))});
    return runs;
}

std::string significantDigits(const String& run) {
    std::string digits;
    IString::Position pos = IString::START;
    for (int32_t i = 0, n = run->getLength(); i < n; ++i) {
        const char32_t c = run->next(pos);
        if (!digits.empty() || c != U'0')
            digits += static_cast<char>(c);
    }
    return digits;
}

// By value: without leading zeros, the longer number is the greater, and numbers of one
// length order as their digits do.
int32_t compareNumbers(const String& a, const String& b) {
    const std::string x = significantDigits(a);
    const std::string y = significantDigits(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

CNumericBasedStringComparer::CNumericBasedStringComparer(bool ignoreCase) : m_ignoreCase(ignoreCase) {}

int32_t CNumericBasedStringComparer::compare(const String& a, const String& b) {
    const int whole = m_ignoreCase ? a->compareNoCase(b) : a->compare(b);
    if (whole == 0)
        return 0;
    const std::vector<Run> runsA = cutIntoRuns(a);
    const std::vector<Run> runsB = cutIntoRuns(b);
    for (size_t i = 0; i < runsA.size() && i < runsB.size(); ++i) {
        const Run& x = runsA[i];
        const Run& y = runsB[i];
        int32_t result;
        if (x.digits != y.digits)
            result = x.digits ? -1 : 1;
        else if (x.digits)
            result = compareNumbers(x.text, y.text);
        else
            result = m_ignoreCase ? x.text->compareNoCase(y.text) : x.text->compare(y.text);
        if (result != 0)
            return result;
    }
    return static_cast<int32_t>(runsA.size()) - static_cast<int32_t>(runsB.size());
}

P<IStringComparer> getNumericBasedStringComparer() {
    static const P<IStringComparer> comparer = make<CNumericBasedStringComparer>(true);
    return comparer;
}

} // namespace tessel
