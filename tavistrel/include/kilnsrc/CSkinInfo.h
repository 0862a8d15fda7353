#pragma once

#include "kilnsrc/CMenuStyle.h"
#include "kilnsrc/IAnimationSettingsProvider.h"
#include "kilnsrc/kilnText.h"
#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/gui/IRGBAImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace kiln {

// One installed skin: where its files lie, its identity, the versions it declares and the
// values the main program's windows take from its "skin.xml". Built once by the skin
// reader (CSkinManager::LoadSkinInfo), then only read. Colours have red in the low byte;
// menu styles are addressed by ids 0-10.
class CSkinInfo : public IAnimationSettingsProvider, public tessel::CObject {
public:
    static constexpr int kMenuStyles = 11;

    CSkinInfo(const CString& folder, const CString& imagesFolder, const CString& thumbnailPath, const CString& name,
              int userColour, std::string skinXmlPath, int origin, bool fromUserFolder);
    ~CSkinInfo() override;
    CSkinInfo(const CSkinInfo&) = delete;
    CSkinInfo& operator=(const CSkinInfo&) = delete;

    CString GetImagesFolder() const { return m_imagesFolder; }
    CString GetName() const { return m_name; }
    CString GetGuid() const { return m_guid; }
    int GetColour() const { return m_userColour; }
    int GetMainBgPosition() const { return m_mainBgPosition; }
    int GetMainBgPositionHMenu() const { return m_mainBgPositionHMenu; }
    bool GetMainBgFullscreenHMenu() const { return m_mainBgFullscreenHMenu; }
    bool GetShowMainPageLogo() const { return m_showMainPageLogo; }
    bool GetShowMainPageLogoHMenu() const { return m_showMainPageLogoHMenu; }
    CString GetFolder() const { return m_folder; }
    tessel::P<tessel::gui::IRGBAImage> GetThumbnail() const { return m_thumbnail; }
    tessel::P<tessel::gui::IRGBAImage> GetThumbnailSecond() const { return m_thumbnailSecond; }
    tessel::P<tessel::gui::IRGBAImage> GetPageBarBackground() const { return m_pageBarBackground; }
    CString GetPageBarOverlayPath() const { return m_pageBarOverlayPath; }
    tessel::P<tessel::gui::IRGBAImage> GetSkinSelectedImage() const { return m_skinSelected; }
    tessel::P<tessel::gui::IRGBAImage> GetSkinUnselectedImage() const { return m_skinUnselected; }
    tessel::P<tessel::gui::IRGBAImage> GetSkinSelectBoxBackground() const { return m_skinSelectBoxBackground; }
    int GetOrigin() const { return m_origin; }
    bool IsFromUserFolder() const { return m_fromUserFolder; }
    // Indexes outside the table give 0.
    uint32_t GetTitleBarColour(int index) const;
    uint32_t GetWaitDialogColour(int index) const;
    uint32_t GetAnalyzerColour(int index) const;
    int GetStepOverlap() const { return m_stepOverlap; }
    SRect GetStepMargins() const { return m_stepMargins; }
    std::string GetSkinXmlPath() const { return m_skinXmlPath; }

    void SetGuid(const CString& guid) { m_guid = guid; }
    void SetPositions(int position, int positionHMenu, bool fullscreenHMenu);
    void SetMainPageLogo(bool display, bool displayHMenu);
    // The top byte of every colour is cleared; indexes outside the table are ignored.
    void SetTitleBarColour(int index, uint32_t colour);
    void SetWaitDialogColour(int index, uint32_t colour);
    void SetAnalyzerColour(int index, uint32_t colour);
    void SetStepOverlap(int overlap) { m_stepOverlap = overlap; }
    void SetStepMargins(const SRect& margins) { m_stepMargins = margins; }
    void SetPageBarBackground(tessel::gui::IRGBAImage* image) { m_pageBarBackground = image; }
    void SetPageBarOverlayPath(const CString& path) { m_pageBarOverlayPath = path; }
    void SetSkinSelectedImage(tessel::gui::IRGBAImage* image) { m_skinSelected = image; }
    void SetSkinUnselectedImage(tessel::gui::IRGBAImage* image) { m_skinUnselected = image; }
    void SetSkinSelectBoxBackground(tessel::gui::IRGBAImage* image) { m_skinSelectBoxBackground = image; }

    void AddVersion(int version) { m_versions.push_back(version); }
    bool HasVersionInRange(int minimum, int maximum) const;
    // -1 when none is declared.
    int GetLowestVersion() const;
    const std::vector<int>& GetVersions() const { return m_versions; }

    // Ids outside 0-10 give the record's defaults (get) or are ignored (set).
    SRect GetMenuMargins(int id, int kind, const SRect& defaultMargins) const;
    void SetMenuMargins(int id, int kind, const SRect& margins);
    SMenuFont GetMenuFont(int id, int textKind, int state) const;
    void SetMenuFont(int id, int textKind, int state, const CString& name, const CString& fallbackName, int height,
                     bool bold, uint32_t colour);
    SSize GetMenuIconSize(int id) const;
    void SetMenuIconSize(int id, int width, int height);
    void KeepMenuElement(int id, const TiXmlElement* element);
    const TiXmlElement* GetMenuElement(int id) const;

    const AnimationSettings* GetAnimationSettings(const CString& name) override;
    // Reads the animation settings from the skin's description file.
    void LoadAnimations();
    // Fails with kind 3 "Thumbnails not found" when either thumbnail image is missing.
    void CheckThumbnails() const;

private:
    const CMenuStyle* style(int id) const;

    CString m_imagesFolder;
    CString m_name;
    CString m_guid;
    int m_userColour;
    int m_mainBgPosition = 0;
    int m_mainBgPositionHMenu = 0;
    bool m_mainBgFullscreenHMenu = true;
    bool m_showMainPageLogo = true;
    bool m_showMainPageLogoHMenu = true;
    CString m_folder;
    tessel::P<tessel::gui::IRGBAImage> m_thumbnail;
    tessel::P<tessel::gui::IRGBAImage> m_thumbnailSecond;
    tessel::P<tessel::gui::IRGBAImage> m_pageBarBackground;
    CString m_pageBarOverlayPath;
    tessel::P<tessel::gui::IRGBAImage> m_skinSelected;
    tessel::P<tessel::gui::IRGBAImage> m_skinUnselected;
    tessel::P<tessel::gui::IRGBAImage> m_skinSelectBoxBackground;
    std::vector<int> m_versions;
    int m_origin;
    bool m_fromUserFolder;
    uint32_t m_titleBarColours[4] = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
    uint32_t m_waitDialogColours[4] = {0x000000, 0xFFFFFF, 0x000000, 0x000000};
    uint32_t m_analyzerColours[3] = {0xFFBA1A, 0xB33300, 0xFFBA1A};
    int m_stepOverlap = 0;
    SRect m_stepMargins;
    std::string m_skinXmlPath;
    std::map<CString, AnimationSettings> m_animations;
    std::vector<CMenuStyle> m_menuStyles;
};

} // namespace kiln
