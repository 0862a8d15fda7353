#include "tessel/String.h"
#include "tessel/stringConv.h"
#include "vlm_lang/CLanguageManager.h"
#include "wxutil/CLanguageManager.h"

#include <cstdint>
#include <map>
#include <string>

namespace wxutil {

namespace {

void putUInt32(std::string& image, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        image[at + i] = char((value >> (8 * i)) & 0xff);
}

// A GNU message-object image (little-endian, no hash table) of the pairs, which must be
// sorted by msgid as the format wants.
std::string messageObject(const std::map<std::string, std::string>& pairs) {
    const uint32_t count = static_cast<uint32_t>(pairs.size());
    const size_t tables = 28;
    size_t strings = tables + 16 * size_t(count);
    std::string image(strings, '\0');
    putUInt32(image, 0, 0x950412de);
    putUInt32(image, 4, 0);
    putUInt32(image, 8, count);
    putUInt32(image, 12, uint32_t(tables));
    putUInt32(image, 16, uint32_t(tables + 8 * size_t(count)));
    putUInt32(image, 20, 0);
    putUInt32(image, 24, uint32_t(strings));
    size_t index = 0;
    auto add = [&](size_t table, const std::string& text) {
        putUInt32(image, table + 8 * index, uint32_t(text.size()));
        putUInt32(image, table + 8 * index + 4, uint32_t(image.size()));
        image += text;
        image.push_back('\0');
    };
    for (const auto& [id, text] : pairs) {
        add(tables, id);
        add(tables + 8 * size_t(count), text);
        ++index;
    }
    return image;
}

} // namespace

CCatalogLoader::CCatalogLoader(const wxString& language) : m_language(language) {}

wxMsgCatalog* CCatalogLoader::LoadCatalog(const wxString& domain, const wxString&) {
    return CCatalog::create(domain);
}

wxArrayString CCatalogLoader::GetAvailableTranslations(const wxString&) const {
    // wx loads a catalog only for a language the loader offers.
    wxArrayString languages;
    if (!m_language.empty())
        languages.push_back(m_language);
    return languages;
}

wxMsgCatalog* CCatalog::create(const wxString& domain) {
    std::map<std::string, std::string> pairs;
    pairs[std::string()] = "Content-Type: text/plain; charset=UTF-8\n";
    tessel::P<CLanguageManager> manager = getWxLanguageManager();
    for (const std::u16string& key : vlm_lang::getLanguageManager()->getLoadedKeys()) {
        if (key.size() <= 3 || key.compare(0, 3, u"id:") != 0)
            continue;
        const std::string id = tessel::utf8StringFromWide(key.substr(3));
        // Contexts and plural forms have their own separators in msgids.
        if (id.find('\0') != std::string::npos || id.find('\x04') != std::string::npos)
            continue;
        const wxString* text = manager->getTranslation(tessel::fromUTF8(id.c_str(), int32_t(id.size())));
        const wxScopedCharBuffer utf8 = text->utf8_str();
        pairs[id] = std::string(utf8.data(), utf8.length());
    }
    const std::string image = messageObject(pairs);
    return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(image.data(), image.size()), domain);
}

} // namespace wxutil
