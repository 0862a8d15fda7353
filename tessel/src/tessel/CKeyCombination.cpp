#include "tessel/CKeyCombination.h"

#include "tessel/CException.h"
#include "tessel/IKeyboardManager.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <string>

namespace tessel {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

[[noreturn]] void throwKeyError(const char* reason) {
    throw CParseError(String::concat("Error parsing key combination: ", String(reason)));
}

std::u32string charactersOf(const String& text) {
    std::u32string result;
    IString::Position pos = IString::START;
    const int32_t length = text->getLength();
    for (int32_t i = 0; i < length; ++i)
        result += text->next(pos);
    return result;
}

// An escape needs one to seven digits naming a character; "&#;" or a run of digits that
// overflows would otherwise make a character no key can have.
constexpr size_t kMaxEscapeDigits = 7;

bool isCharacter(char32_t value) {
    return value >= 1 && value <= kLastCodePoint && (value < 0xD800 || value > 0xDFFF);
}

// Replaces every "&#digits;" by the character it names.
std::u32string decodeEscapes(std::u32string token) {
    size_t amp = token.find(U'&');
    while (amp != std::u32string::npos) {
        const size_t semicolon = token.find(U';', amp + 1);
        if (semicolon == std::u32string::npos || token[amp + 1] != U'#')
            throwKeyError("invalid escape sequence.");
        const size_t digits = semicolon - (amp + 2);
        if (digits < 1 || digits > kMaxEscapeDigits)
            throwKeyError("invalid escape sequence.");
        char32_t value = 0;
        for (size_t i = amp + 2; i < semicolon; ++i) {
            if (token[i] < U'0' || token[i] > U'9')
                throwKeyError("invalid escape sequence.");
            value = value * 10 + (token[i] - U'0');
        }
        if (!isCharacter(value))
            throwKeyError("invalid escape sequence.");
        token = token.substr(0, amp) + value + token.substr(semicolon + 1);
        amp = token.find(U'&', amp + 1);
    }
    return token;
}

} // namespace

CKeyCombination::CKeyCombination(const String& text) {
    P<IKeyboardManager> keyboard = getKeyboardManager();
    IString::Position pos = IString::START;
    do {
        P<IString> piece = text->nextToken(U'+', pos);
        String token = piece ? String(piece->trim(U' ')) : String();
        if (token->isEmpty())
            throwKeyError("empty key id.");
        const std::u32string name = decodeEscapes(charactersOf(token));
        const int32_t keyCode = keyboard->getKeyCode(fromUTF32(name.c_str(), int32_t(name.size())));
        if (keyCode == 0)
            throwKeyError("invalid key id.");
        m_keys.add(keyCode);
    } while (pos != IString::END);
}

int32_t CKeyCombination::getCount() {
    return m_keys.getCount();
}

int32_t CKeyCombination::getKey(int32_t index) {
    return m_keys[index];
}

String CKeyCombination::toString() {
    P<IKeyboardManager> keyboard = getKeyboardManager();
    std::u32string text;
    for (int32_t i = 0; i < m_keys.getCount(); ++i) {
        if (i > 0)
            text += U'+';
        for (char32_t c : charactersOf(keyboard->getKeyName(m_keys[i]))) {
            if (c == U'&')
                text += U"&#38;";
            else if (c == U'+')
                text += U"&#43;";
            else
                text += c;
        }
    }
    return fromUTF32(text.c_str(), int32_t(text.size()));
}

} // namespace tessel
