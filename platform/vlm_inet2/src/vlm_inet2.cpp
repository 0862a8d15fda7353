#include "vlm_inet2/vlm_inet2.h"

#include "tessel/CException.h"
#include "tessel/CJsonParser.h"
#include "tessel/CVariantMap.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct SState {
    std::mutex lock;
    std::map<std::string, int32_t> calls;
    std::u16string baseFolder;
    bool initialised = false;
};

SState& state() {
    static SState instance;
    return instance;
}

void count(const char* function) {
    SState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    ++s.calls[function];
}

std::u16string wide(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

std::string utf8(const tessel::String& text) {
    const tessel::String terminated = tessel::toTerminatedUTF8(text);
    if (!terminated.get())
        return std::string();
    return std::string(reinterpret_cast<const char*>(terminated->getData()));
}

std::string utf8(const char16_t* text) {
    if (!text)
        return std::string();
    return utf8(tessel::fromWChar(text));
}

// RFC 3986 unreserved characters stay, every other byte is escaped.
std::string escape(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string result;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            result += char(c);
        } else {
            result += '%';
            result += hex[c >> 4];
            result += hex[c & 15];
        }
    }
    return result;
}

void replaceAll(std::string& text, const std::string& pattern, const std::string& value) {
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + value.size()))
        text.replace(at, pattern.size(), value);
}

// The table's template for the target; empty when there is none.
std::string linkTemplate(const std::u16string& baseFolder, const std::string& target) {
    if (baseFolder.empty() || target.empty())
        return std::string();
    try {
        const std::u16string path = baseFolder + u"/vlm_inet_links.json";
        tessel::P<tessel::IURI> uri = tessel::getPathes()->toURI(tessel::fromWChar(path.c_str()));
        tessel::CJsonParser parser;
        tessel::P<tessel::IVariant> root = parser.parse(*uri);
        tessel::P<tessel::CVariantMap> map(dynamic_cast<tessel::CVariantMap*>(root.get()));
        if (!map)
            return std::string();
        tessel::P<tessel::CVariantMap> targets = map->getMap(u"targets", nullptr);
        if (!targets)
            return std::string();
        return utf8(targets->getString(tessel::fromUTF8(target.c_str()), tessel::String()));
    } catch (const tessel::CException&) {
        return std::string();
    }
}

char* newNarrow(const std::string& text) {
    char* result = new char[text.size() + 1];
    std::memcpy(result, text.c_str(), text.size() + 1);
    return result;
}

} // namespace

extern "C" {

int32_t vinet_Init(int32_t) {
    count("vinet_Init");
    std::lock_guard<std::mutex> guard(state().lock);
    state().initialised = true;
    return vlm_inet2::RESULT_OK;
}

void vinet_Shutdown(int32_t) {
    count("vinet_Shutdown");
    std::lock_guard<std::mutex> guard(state().lock);
    state().initialised = false;
}

void vinet_SetBaseFolder(const char16_t* folder) {
    count("vinet_SetBaseFolder");
    std::lock_guard<std::mutex> guard(state().lock);
    state().baseFolder = wide(folder);
}

void vinet_SetRegistryKey(intptr_t, const char16_t*) { count("vinet_SetRegistryKey"); }
void vinet_SetUserRegistryKey(intptr_t, const char16_t*) { count("vinet_SetUserRegistryKey"); }
void vinet_SetProductFile(const char16_t*) { count("vinet_SetProductFile"); }
void vinet_SetProductID(const char16_t*) { count("vinet_SetProductID"); }
void vinet_SetProductName(const char16_t*) { count("vinet_SetProductName"); }
void vinet_SetProductVersion(const char16_t*) { count("vinet_SetProductVersion"); }
void vinet_SetProductLang(const char16_t*) { count("vinet_SetProductLang"); }
void vinet_SetProductVersionState(int32_t) { count("vinet_SetProductVersionState"); }
void vinet_SetOption(int32_t, int32_t) { count("vinet_SetOption"); }

int32_t vinet_CanContactSupport(void*) {
    count("vinet_CanContactSupport");
    return vlm_inet2::RESULT_NOT_AVAILABLE;
}
int32_t vinet_ChannelsGetCount() {
    count("vinet_ChannelsGetCount");
    return 0;
}
int32_t vinet_ChannelsGetEnabled(const char16_t*) {
    count("vinet_ChannelsGetEnabled");
    return 0;
}
int32_t vinet_GetMenuItemsCount(int32_t) {
    count("vinet_GetMenuItemsCount");
    return 0;
}
int32_t vinet_GetMenuItemsID(int32_t, int32_t) {
    count("vinet_GetMenuItemsID");
    return -1;
}
char16_t* vinet_GetMenuItemsText(int32_t, int32_t) {
    count("vinet_GetMenuItemsText");
    return nullptr;
}
void* vinet_GetMenuItemsImage(int32_t, int32_t) {
    count("vinet_GetMenuItemsImage");
    return nullptr;
}
char16_t* vinet_GetMenuItemsTextByMenuID(int32_t) {
    count("vinet_GetMenuItemsTextByMenuID");
    return nullptr;
}
int32_t vinet_ProcessMenuItem(void*, int32_t) {
    count("vinet_ProcessMenuItem");
    return vlm_inet2::RESULT_NOT_AVAILABLE;
}
int32_t vinet_GetInAppMessageCount() {
    count("vinet_GetInAppMessageCount");
    return 0;
}
char16_t* vinet_GetInAppMessageName(int32_t) {
    count("vinet_GetInAppMessageName");
    return nullptr;
}
char16_t* vinet_GetInAppMessageText(int32_t) {
    count("vinet_GetInAppMessageText");
    return nullptr;
}
int32_t vinet_GetInAppMessageType(int32_t) {
    count("vinet_GetInAppMessageType");
    return 0;
}
int32_t vinet_ProcessInAppMessage(void*, int32_t) {
    count("vinet_ProcessInAppMessage");
    return vlm_inet2::RESULT_NOT_AVAILABLE;
}
char16_t* vinet_GetLogFolder() {
    count("vinet_GetLogFolder");
    return nullptr;
}
char16_t* vinet_GetProductDisplayVersion(const char16_t*) {
    count("vinet_GetProductDisplayVersion");
    return nullptr;
}
void vinet_ProblemReportAddFile(const char16_t*) { count("vinet_ProblemReportAddFile"); }
int32_t vinet_ProblemReportSend(void*) {
    count("vinet_ProblemReportSend");
    return vlm_inet2::RESULT_NOT_AVAILABLE;
}
int32_t vinet_StartAllChecks(void*) {
    count("vinet_StartAllChecks");
    return vlm_inet2::RESULT_OK;
}

char* vinet_MakeLinkTargetURL(const char16_t* target, const char16_t* productId, const char16_t* productVersion,
                              const char16_t* linkParameter, const char16_t* productLanguage, const char16_t* extra) {
    count("vinet_MakeLinkTargetURL");
    std::u16string folder;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        folder = state().baseFolder;
    }
    std::string url = linkTemplate(folder, utf8(target));
    replaceAll(url, "{product}", escape(utf8(productId)));
    replaceAll(url, "{version}", escape(utf8(productVersion)));
    replaceAll(url, "{link}", escape(utf8(linkParameter)));
    replaceAll(url, "{lang}", escape(utf8(productLanguage)));
    replaceAll(url, "{extra}", escape(utf8(extra)));
    return newNarrow(url);
}

void vinet_FreeWideString(char16_t* text) {
    count("vinet_FreeWideString");
    delete[] text;
}

void vinet_FreeString(char* text) {
    count("vinet_FreeString");
    delete[] text;
}

int32_t vinet_CallCount(const char* function) {
    SState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const auto found = s.calls.find(function ? function : "");
    return found == s.calls.end() ? 0 : found->second;
}

} // extern "C"
