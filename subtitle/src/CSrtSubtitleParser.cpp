#include "subtitle/srt/CSrtSubtitleParser.h"

#include "subtitle/CSubtitleException.h"
#include "subtitle/srt/CSrtSubtitle.h"
#include "textSupport.h"

#include "tessel/CTextFileReader.h"
#include "tessel/CTextFileWriter.h"
#include "tessel/IString.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace subtitle::srt {

namespace {

enum class EState { Index, Timestamp, Text };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal field of digits only, in the range of a signed 32-bit number.
bool readNumber(std::string_view line, size_t& position, int64_t& value) {
    const size_t start = position;
    value = 0;
    while (position < line.size() && isDigit(line[position])) {
        value = value * 10 + (line[position] - '0');
        if (value > INT32_MAX)
            return false;
        ++position;
    }
    return position > start;
}

bool readTime(std::string_view line, size_t& position, double& seconds) {
    int64_t h = 0, m = 0, s = 0, ms = 0;
    if (!readNumber(line, position, h) || position >= line.size() || line[position++] != ':')
        return false;
    if (!readNumber(line, position, m) || position >= line.size() || line[position++] != ':')
        return false;
    if (!readNumber(line, position, s) || position >= line.size() || line[position++] != ',')
        return false;
    if (!readNumber(line, position, ms))
        return false;
    seconds = double(h) * 3600 + double(m) * 60 + double(s) + double(ms) / 1000;
    return true;
}

// "h:m:s,ms" at the start, "-->" after it, and the next whole "h:m:s,ms" after the arrow;
// anything may stand between and behind them.
bool parseTimestamp(std::string_view line, double& start, double& end) {
    size_t position = 0;
    if (!readTime(line, position, start))
        return false;
    const size_t arrow = line.find("-->", position);
    if (arrow == std::string_view::npos)
        return false;
    position = arrow + 3;
    while (position < line.size() && !isDigit(line[position]))
        ++position;
    return readTime(line, position, end);
}

// Digits only between optional spaces, at most the unsigned 32-bit range.
bool parseIndex(std::string_view line) {
    size_t first = 0;
    size_t last = line.size();
    while (first < last && line[first] == ' ')
        ++first;
    while (last > first && line[last - 1] == ' ')
        --last;
    if (first == last)
        return false;
    uint64_t value = 0;
    for (size_t i = first; i < last; ++i) {
        if (!isDigit(line[i]))
            return false;
        value = value * 10 + uint64_t(line[i] - '0');
        if (value > UINT32_MAX)
            return false;
    }
    return true;
}

tessel::String lineMessage(const char* what, int32_t line) {
    return detail::stringOf(std::string("could not parse ") + what + " in line " + std::to_string(line) + " ");
}

} // namespace

CSrtSubtitleParser::CSrtSubtitleParser(const tessel::IURI& uri) : m_uri(uri.clone()) {}

template <class Add> void CSrtSubtitleParser::run(Add add) {
    const tessel::String extension = m_uri->getExtension();
    if (!extension.get() || extension->isNull() || !extension->equalsNoCase(".srt"))
        throw CSubtitleException(u"uri has not the srt extension");
    tessel::P<tessel::CTextFileReader> reader = tessel::make<tessel::CTextFileReader>(*m_uri, tessel::eTextCodePage);
    const std::string text = detail::utf8Of(reader->getText());

    int32_t lineNumber = 0;
    bool hasIndex = false;
    double start = -1.0;
    double end = -1.0;
    std::string collected;
    EState state = EState::Index;
    auto complete = [&] {
        if (hasIndex)
            add(tessel::make<CSrtSubtitle>(start, end, detail::stringOf(collected)));
        hasIndex = false;
        start = end = -1.0;
        collected.clear();
    };

    size_t position = 0;
    std::string line;
    while (position < text.size()) {
        size_t feed = text.find('\n', position);
        if (feed == std::string::npos)
            feed = text.size();
        line.assign(text, position, feed - position);
        position = feed + 1;
        ++lineNumber;
        std::erase(line, '\r');
        if (line.empty()) {
            complete();
            state = EState::Index;
            continue;
        }
        switch (state) {
        case EState::Index:
            if (!parseIndex(line))
                throw CSubtitleException(lineMessage("index", lineNumber));
            hasIndex = true;
            state = EState::Timestamp;
            break;
        case EState::Timestamp:
            if (!parseTimestamp(line, start, end))
                throw CSubtitleException(lineMessage("timestamp", lineNumber));
            state = EState::Text;
            break;
        case EState::Text:
            if (!collected.empty())
                collected += '\n';
            collected += line;
            break;
        }
    }
    complete();
}

tessel::P<tessel::CArray> CSrtSubtitleParser::parse() {
    tessel::P<tessel::CArray> items = tessel::make<tessel::CArray>(10);
    run([&](const tessel::P<CSrtSubtitle>& item) { items->add(static_cast<ISubtitle*>(item.get())); });
    return items;
}

std::vector<tessel::P<ISubtitle>> CSrtSubtitleParser::parseToVector() {
    std::vector<tessel::P<ISubtitle>> items;
    items.reserve(2000);
    run([&](const tessel::P<CSrtSubtitle>& item) { items.emplace_back(item.get()); });
    return items;
}

} // namespace subtitle::srt
