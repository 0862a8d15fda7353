#pragma once

#include "kilnsrc/CSkinArray.h"
#include "kilnsrc/CSkinInfo.h"
#include "kilnsrc/CUserSkinTemplate.h"
#include "kilnsrc/IAnimationSettingsProvider.h"
#include "kilnsrc/ISkinSelectionDlg.h"
#include "kilnsrc/IUserSkinManager.h"
#include "kilnsrc/kilnText.h"
#include "tessel/P.h"

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace kiln {

// The main program's owner of all skins: finds the program and user skins at start, keeps
// them in its list, fixes the skin in use for this run and answers every window's
// questions about it. Not counted: the application holds and deletes it.
class CSkinManager : public IAnimationSettingsProvider, public IUserSkinManager {
public:
    CSkinManager();
    ~CSkinManager() override;
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // The selection dialog's maker, process-wide; without one the dialog counts as
    // cancelled.
    static void SetSelectionDlgFactory(SkinSelectionDlgFactory factory);

    // Lists the skins and picks the current one. CSkinManagerException kind 1 when no
    // skin could be listed.
    void Init();

    const AnimationSettings* GetAnimationSettings(const CString& name) override;
    virtual CString GetCurrentSkinImagesFolder();
    virtual CString GetProgramSkinImagesFolder();
    virtual CString GetProgramSkinFolder();
    virtual CString GetCurrentSkinFolder();
    virtual std::string GetCurrentSkinXmlPath();
    virtual int GetMainBgPosition();
    virtual int GetMainBgPositionHMenu();
    virtual bool GetShowMainPageLogo();
    virtual bool GetShowMainPageLogoHMenu();
    virtual bool GetMainBgFullscreenHMenu();
    // A new document of the current skin's description, owned by the caller, or null;
    // `version` becomes the skin's lowest declared version, or -1.
    virtual TiXmlDocument* LoadCurrentSkinXml(int& version);

    // Loading.
    void ScanSkinsFolder(const CString& folder, bool requireDefault, bool fromUserFolder);
    void ScanUserSkinsFolder(const CString& folder);
    bool LoadSkinFolder(const CString& skinFolder, bool fromUserFolder);
    void LoadUserSkinTemplate(const CString& templateFile);

    // The skin reader: a complete skin, or CSkinManagerException.
    tessel::P<CSkinInfo> LoadSkinInfo(const CString& folder, bool fromUserFolder);
    static bool IsUsableSkin(const CSkinInfo* skin);
    static uint32_t ReadColour(const TiXmlElement* element);
    static SRect ReadMargins(const TiXmlElement* element);
    static void ReadMenuStyle(const TiXmlElement* element, CSkinInfo& skin, int id);
    static void ReadHorizontalMenuStyle(const TiXmlElement* element, CSkinInfo& skin, int id);
    static void ReadMenuTextStyles(const TiXmlElement* fonts, const TiXmlElement* colours, int id, CSkinInfo& skin);
    static void ReadMenuTextStates(const TiXmlElement* fonts, const TiXmlElement* colours, int id, int kind,
                                   CSkinInfo& skin);
    static void ReadMenuFont(const TiXmlElement* element, int id, int kind, int state, uint32_t colour,
                             CSkinInfo& skin);
    static void ReadIconSize(const TiXmlElement* element, int id, CSkinInfo& skin);

    // Choosing the skin for the next start.
    bool ChooseSkin(bool showAlways, bool withManagementButtons, bool storeChoice, bool openDownloadPage);
    bool ChooseSkinAfterDownload(const CString& preselect);

    // The current skin's values.
    tessel::P<CSkinInfo> GetCurrentSkin() const;
    SRect GetMenuMargins(int id, int kind, const SRect& defaultMargins) const;
    SMenuFont GetMenuFont(int id, int textKind, int state) const;
    SSize GetMenuIconSize(int id) const;
    const TiXmlElement* GetMenuElement(int id) const;
    uint32_t GetTitleBarColour(int index) const;
    uint32_t GetWaitDialogColour(int index) const;
    uint32_t GetAnalyzerColour(int index) const;
    int GetStepOverlap() const;
    SRect GetStepMargins() const;
    bool AreSkinsLoaded() const { return m_skinsLoaded; }

    bool DeleteSkin(const CString& guid) override;

    tessel::P<CSkinArray> GetSkins() const { return m_skins; }
    tessel::P<CUserSkinTemplate> GetUserSkinTemplate() const { return m_userSkinTemplate; }

private:
    std::unique_ptr<ISkinSelectionDlg> createSelectionDlg(bool openDownloadPage);

    bool m_skinsLoaded = false;
    tessel::P<CUserSkinTemplate> m_userSkinTemplate;
    tessel::P<CSkinArray> m_skins;
};

} // namespace kiln
