#include "stringArguments.h"

#include "tessel/CStringCharReader.h"

namespace tessel::stringArguments {

namespace {

std::u32string readAll(CStringCharReader& reader) {
    std::u32string text;
    char32_t codePoint;
    while (reader.next(codePoint))
        text.push_back(codePoint);
    return text;
}

template <class Item> std::vector<std::u32string> decodeList(const TextList<Item>& texts) {
    std::vector<std::u32string> result;
    const int32_t count = texts.getCount();
    result.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        result.push_back(decode(texts.getItems()[i]));
    return result;
}

} // namespace

std::u32string decode(const char* text) {
    CStringCharReader reader(text);
    return readAll(reader);
}

std::u32string decode(const char16_t* text) {
    CStringCharReader reader(text);
    return readAll(reader);
}

std::u32string decode(const String& text) {
    CStringCharReader reader(text.get());
    return readAll(reader);
}

std::u32string decode(char32_t character) {
    return std::u32string(1, character);
}

std::u32string decode(const TextRef<char>& set) {
    CStringCharReader reader(set.getText(), set.getLength());
    return readAll(reader);
}

std::u32string decode(const TextRef<char16_t>& set) {
    CStringCharReader reader(set.getText(), set.getLength());
    return readAll(reader);
}

std::u32string decode(const TextRef<char32_t>& set) {
    CStringCharReader reader(set.getText(), set.getLength());
    return readAll(reader);
}

std::vector<std::u32string> decode(const TextList<const char*>& texts) {
    return decodeList(texts);
}

std::vector<std::u32string> decode(const TextList<const char16_t*>& texts) {
    return decodeList(texts);
}

std::vector<std::u32string> decode(const TextList<String>& texts) {
    return decodeList(texts);
}

} // namespace tessel::stringArguments
