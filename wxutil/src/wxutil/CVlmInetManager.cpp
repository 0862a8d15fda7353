#include "wxutil/CVlmInetManager.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CIcon.h"
#include "vlm_inet2/vlm_inet2.h"

#include <gio/gio.h>

namespace vlm_manager2 {

namespace {

constexpr intptr_t HKEY_CURRENT_USER_ID = intptr_t(0x80000001u);
constexpr intptr_t HKEY_LOCAL_MACHINE_ID = intptr_t(0x80000002u);

// A terminated UTF-16 copy that lives as long as the object.
class Wide {
public:
    explicit Wide(const tessel::String& text) : m_text(tessel::toTerminatedUTF16(text)) {}
    const char16_t* get() const {
        return m_text.get() ? reinterpret_cast<const char16_t*>(m_text->getData()) : u"";
    }

private:
    tessel::String m_text;
};

// Copies the library's text before giving it back.
tessel::String takeWide(char16_t* text) {
    if (!text)
        return tessel::String(u"");
    tessel::String copy = tessel::fromWChar(text);
    vinet_FreeWideString(text);
    return copy;
}

bool succeeded(int32_t result) { return result != 1 && result != 7; }

} // namespace

CVlmInetManager::CVlmInetManager(const tessel::String& productName, const tessel::String& productId,
                                 const tessel::String& productVersion, bool preRelease,
                                 const tessel::String& linkParameter, const tessel::String& registryKey,
                                 const tessel::String& productLanguage, const tessel::String& baseFolder,
                                 bool setRegistry)
    : CVlmInetManager(nullptr, productName, productId, productVersion, preRelease, linkParameter, registryKey,
                      productLanguage, baseFolder, setRegistry) {}

CVlmInetManager::CVlmInetManager(void* windowHandle, const tessel::String& productName,
                                 const tessel::String& productId, const tessel::String& productVersion,
                                 bool preRelease, const tessel::String& linkParameter,
                                 const tessel::String& registryKey, const tessel::String& productLanguage,
                                 const tessel::String& baseFolder, bool setRegistry)
    : m_windowHandle(windowHandle), m_productId(productId), m_productVersion(productVersion),
      m_linkParameter(linkParameter), m_productLanguage(productLanguage), m_productName(productName),
      m_registryKey(registryKey), m_baseFolder(baseFolder) {
    start(preRelease, setRegistry);
}

CVlmInetManager::~CVlmInetManager() = default;

void CVlmInetManager::start(bool preRelease, bool setRegistry) {
    vinet_Init(3);
    vinet_SetBaseFolder(Wide(m_baseFolder).get());
    if (setRegistry) {
        const tessel::String key = m_registryKey + u"\\vlm_inet";
        vinet_SetRegistryKey(HKEY_LOCAL_MACHINE_ID, Wide(key).get());
        vinet_SetUserRegistryKey(HKEY_CURRENT_USER_ID, Wide(key).get());
        vinet_SetProductFile(Wide(m_baseFolder + u"/product.xml").get());
    }
    vinet_SetProductID(Wide(m_productId).get());
    vinet_SetProductName(Wide(m_productName).get());
    vinet_SetProductVersion(Wide(m_productVersion).get());
    vinet_SetProductLang(Wide(m_productLanguage).get());
    if (preRelease)
        vinet_SetProductVersionState(0);
}

void CVlmInetManager::shutdown(int32_t code) {
    if (m_shutDown)
        return;
    vinet_Shutdown(code);
    m_shutDown = true;
}

bool CVlmInetManager::canContactSupport(bool& allowed) {
    const int32_t result = vinet_CanContactSupport(m_windowHandle);
    allowed = result == 1;
    return result == 8;
}

int32_t CVlmInetManager::channelsCount() { return vinet_ChannelsGetCount(); }
bool CVlmInetManager::isChannelEnabled(const tessel::String& name) {
    return vinet_ChannelsGetEnabled(Wide(name).get()) == 1;
}
int32_t CVlmInetManager::menuItemCount(int32_t menu) { return vinet_GetMenuItemsCount(menu); }
int32_t CVlmInetManager::menuItemId(int32_t menu, int32_t index) { return vinet_GetMenuItemsID(menu, index); }
tessel::String CVlmInetManager::menuItemText(int32_t menu, int32_t index) {
    return takeWide(vinet_GetMenuItemsText(menu, index));
}

tessel::P<tessel::IIcon> CVlmInetManager::menuItemImage(int32_t menu, int32_t index) {
    void* handle = vinet_GetMenuItemsImage(menu, index);
    if (!handle)
        return nullptr;
    return tessel::make<tessel::win32::CIcon>(tessel::win32::HICON(reinterpret_cast<intptr_t>(handle)), true);
}

tessel::String CVlmInetManager::menuItemTextById(int32_t id) { return takeWide(vinet_GetMenuItemsTextByMenuID(id)); }
bool CVlmInetManager::processMenuItem(int32_t id) { return succeeded(vinet_ProcessMenuItem(m_windowHandle, id)); }
int32_t CVlmInetManager::inAppMessageCount() { return vinet_GetInAppMessageCount(); }
tessel::String CVlmInetManager::inAppMessageName(int32_t index) { return takeWide(vinet_GetInAppMessageName(index)); }
tessel::String CVlmInetManager::inAppMessageText(int32_t index) { return takeWide(vinet_GetInAppMessageText(index)); }
int32_t CVlmInetManager::inAppMessageType(int32_t index) { return vinet_GetInAppMessageType(index); }
bool CVlmInetManager::processInAppMessage(int32_t index) {
    return succeeded(vinet_ProcessInAppMessage(m_windowHandle, index));
}
tessel::String CVlmInetManager::logFolder() { return takeWide(vinet_GetLogFolder()); }
tessel::String CVlmInetManager::getProductDisplayVersion(const tessel::String& productId) {
    return takeWide(vinet_GetProductDisplayVersion(Wide(productId).get()));
}
void CVlmInetManager::setProductLanguage(const tessel::String& language) {
    vinet_SetProductLang(Wide(language).get());
}
void CVlmInetManager::setOption(int32_t option, bool on) { vinet_SetOption(option, on ? 1 : 0); }

void CVlmInetManager::addProblemReportFile(const tessel::IURI& uri) {
    vinet_ProblemReportAddFile(Wide(tessel::getPathes()->toNativePath(uri, false)).get());
}

bool CVlmInetManager::sendProblemReport() { return succeeded(vinet_ProblemReportSend(m_windowHandle)); }

bool CVlmInetManager::startAllChecks() {
    const int32_t result = vinet_StartAllChecks(m_windowHandle);
    return result != 1 && result != 3 && result != 7;
}

tessel::String CVlmInetManager::makeLinkTargetUrl(const tessel::String& target, const tessel::String& extra) {
    char* url = vinet_MakeLinkTargetURL(Wide(target).get(), Wide(m_productId).get(), Wide(m_productVersion).get(),
                                        Wide(m_linkParameter).get(), Wide(m_productLanguage).get(),
                                        Wide(extra).get());
    if (!url)
        return tessel::String(u"");
    tessel::String copy = tessel::fromUTF8(url);
    vinet_FreeString(url);
    return copy;
}

tessel::P<tessel::IURI> CVlmInetManager::makeLinkTargetUri(const tessel::String& target, const tessel::String& extra) {
    return tessel::make<tessel::CURI>(makeLinkTargetUrl(target, extra));
}

bool CVlmInetManager::openLinkTarget(const tessel::String& target) {
    tessel::P<tessel::IURI> uri = makeLinkTargetUri(target, tessel::String(u""));
    return openUri(uri);
}

bool CVlmInetManager::openTutorials(const tessel::String& topic) {
    tessel::P<tessel::IURI> url = makeLinkTargetUri(tessel::String(u"tutorials"), tessel::String(u""));
    if (!url || url->isEmpty())
        return false;
    const bool hasTopic = topic.get() && topic->getLength() > 0;
    try {
        tessel::P<tessel::CURI> withTopic = tessel::make<tessel::CURI>(
            url->getScheme(), url->getPath(), url->hasHost() ? url->getHost() : tessel::String(),
            url->hasPort() ? url->getPortText() : tessel::String(),
            url->hasUserInfo() ? url->getUserInfo() : tessel::String(),
            url->hasQuery() ? url->getQuery() : tessel::String(),
            hasTopic ? topic : tessel::String());
        return openUri(withTopic);
    } catch (const tessel::CException&) {
        return false;
    }
}

bool CVlmInetManager::openUri(tessel::IURI* uri) {
    // Links come from a table outside the program: only web pages are opened.
    if (!uri || !(uri->isScheme(u"http") || uri->isScheme(u"https")) || !uri->hasHost())
        return false;
    const tessel::String text = tessel::toTerminatedUTF8(uri->toString());
    return launchUri(std::string(reinterpret_cast<const char*>(text->getData())));
}

bool CVlmInetManager::launchUri(const std::string& uri) {
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (error)
        g_error_free(error);
    return launched;
}

} // namespace vlm_manager2
