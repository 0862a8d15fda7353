#pragma once

#include "tessel/CObject.h"
#include "tessel/IIcon.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <string>

namespace vlm_manager2 {

// The program's door to the in-app message library: hands it the product's data and turns
// its C functions into calls with the base library's texts, icons and URIs. Only http and
// https URLs are ever opened.
class CVlmInetManager : public tessel::CObject {
public:
    CVlmInetManager(const tessel::String& productName, const tessel::String& productId,
                    const tessel::String& productVersion, bool preRelease, const tessel::String& linkParameter,
                    const tessel::String& registryKey, const tessel::String& productLanguage,
                    const tessel::String& baseFolder, bool setRegistry);
    CVlmInetManager(void* windowHandle, const tessel::String& productName, const tessel::String& productId,
                    const tessel::String& productVersion, bool preRelease, const tessel::String& linkParameter,
                    const tessel::String& registryKey, const tessel::String& productLanguage,
                    const tessel::String& baseFolder, bool setRegistry);
    ~CVlmInetManager() override;

    virtual bool processMenuItem(int32_t id);
    virtual tessel::String getProductDisplayVersion(const tessel::String& productId);
    // Only the first call reaches the library.
    virtual void shutdown(int32_t code);

    bool canContactSupport(bool& allowed);
    int32_t channelsCount();
    bool isChannelEnabled(const tessel::String& name);
    int32_t menuItemCount(int32_t menu);
    int32_t menuItemId(int32_t menu, int32_t index);
    tessel::String menuItemText(int32_t menu, int32_t index);
    // Null when the item has no image.
    tessel::P<tessel::IIcon> menuItemImage(int32_t menu, int32_t index);
    tessel::String menuItemTextById(int32_t id);
    int32_t inAppMessageCount();
    tessel::String inAppMessageName(int32_t index);
    tessel::String inAppMessageText(int32_t index);
    int32_t inAppMessageType(int32_t index);
    bool processInAppMessage(int32_t index);
    tessel::String logFolder();
    void setProductLanguage(const tessel::String& language);
    void setOption(int32_t option, bool on);
    void addProblemReportFile(const tessel::IURI& uri);
    bool sendProblemReport();
    bool startAllChecks();
    tessel::String makeLinkTargetUrl(const tessel::String& target, const tessel::String& extra);
    tessel::P<tessel::IURI> makeLinkTargetUri(const tessel::String& target, const tessel::String& extra);
    bool openLinkTarget(const tessel::String& target);
    bool openTutorials(const tessel::String& topic);

    bool isShutDown() const { return m_shutDown; }

protected:
    // Hands an http or https URL to the desktop's default program.
    virtual bool launchUri(const std::string& uri);

private:
    void start(bool preRelease, bool setRegistry);
    bool openUri(tessel::IURI* uri);

    void* m_windowHandle;
    tessel::String m_productId;
    tessel::String m_productVersion;
    tessel::String m_linkParameter;
    tessel::String m_productLanguage;
    tessel::String m_productName;
    tessel::String m_registryKey;
    tessel::String m_baseFolder;
    bool m_shutDown = false;
};

} // namespace vlm_manager2
