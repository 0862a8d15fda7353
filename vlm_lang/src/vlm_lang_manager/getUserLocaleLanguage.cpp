#include "vlm_lang/SLanguage.h"

#include "tessel/stringConv.h"

#include <cstdlib>
#include <string>

namespace vlm_lang {

namespace {

// Longest locale name taken, as the platform's locale-name buffer of 85 characters.
constexpr size_t MAX_LOCALE_NAME = 84;

std::string localeName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return std::string();
}

} // namespace

SLanguage getUserLocaleLanguage() {
    std::string name = localeName();
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    SLanguage language;
    if (name.empty() || name == "C" || name == "POSIX" || name.size() > MAX_LOCALE_NAME) {
        language.find(nullptr, SLanguage::byTag);
        return language;
    }
    for (char& c : name)
        if (c == '_')
            c = '-';
    language.find(tessel::wideStringFromUTF8(name).c_str(), SLanguage::byTag);
    return language;
}

} // namespace vlm_lang
