#include "kilnsrc/CSkinInfo.h"

#include "kilnsrc/CSkinManagerException.h"
#include "kilnsrc/skinImages.h"

#include "loadXmlFile.h"
#include <algorithm>

#include <tinyxml.h>

namespace kiln {

CSkinInfo::CSkinInfo(const CString& folder, const CString& imagesFolder, const CString& thumbnailPath,
                     const CString& name, int userColour, std::string skinXmlPath, int origin, bool fromUserFolder)
    : m_imagesFolder(imagesFolder), m_name(name), m_userColour(userColour), m_folder(folder), m_origin(origin),
      m_fromUserFolder(fromUserFolder && origin >= 1), m_skinXmlPath(std::move(skinXmlPath)),
      m_menuStyles(kMenuStyles) {
    m_thumbnail = loadSkinImage(thumbnailPath);
    m_thumbnailSecond = loadSkinImage(thumbnailPath);
}

CSkinInfo::~CSkinInfo() = default;

uint32_t CSkinInfo::GetTitleBarColour(int index) const {
    return index >= 0 && index < 4 ? m_titleBarColours[index] : 0;
}

uint32_t CSkinInfo::GetWaitDialogColour(int index) const {
    return index >= 0 && index < 4 ? m_waitDialogColours[index] : 0;
}

uint32_t CSkinInfo::GetAnalyzerColour(int index) const {
    return index >= 0 && index < 3 ? m_analyzerColours[index] : 0;
}

void CSkinInfo::SetPositions(int position, int positionHMenu, bool fullscreenHMenu) {
    m_mainBgPosition = position;
    m_mainBgPositionHMenu = positionHMenu;
    m_mainBgFullscreenHMenu = fullscreenHMenu;
}

void CSkinInfo::SetMainPageLogo(bool display, bool displayHMenu) {
    m_showMainPageLogo = display;
    m_showMainPageLogoHMenu = displayHMenu;
}

void CSkinInfo::SetTitleBarColour(int index, uint32_t colour) {
    if (index >= 0 && index < 4)
        m_titleBarColours[index] = colour & 0xFFFFFF;
}

void CSkinInfo::SetWaitDialogColour(int index, uint32_t colour) {
    if (index >= 0 && index < 4)
        m_waitDialogColours[index] = colour & 0xFFFFFF;
}

void CSkinInfo::SetAnalyzerColour(int index, uint32_t colour) {
    if (index >= 0 && index < 3)
        m_analyzerColours[index] = colour & 0xFFFFFF;
}

bool CSkinInfo::HasVersionInRange(int minimum, int maximum) const {
    return std::any_of(m_versions.begin(), m_versions.end(),
                       [&](int version) { return version >= minimum && version <= maximum; });
}

int CSkinInfo::GetLowestVersion() const {
    if (m_versions.empty())
        return -1;
    return *std::min_element(m_versions.begin(), m_versions.end());
}

const CMenuStyle* CSkinInfo::style(int id) const {
    return id >= 0 && id < kMenuStyles ? &m_menuStyles[size_t(id)] : nullptr;
}

SRect CSkinInfo::GetMenuMargins(int id, int kind, const SRect& defaultMargins) const {
    if (const CMenuStyle* menu = style(id))
        return menu->GetMargins(kind, defaultMargins);
    return CMenuStyle().GetMargins(kind, defaultMargins);
}

void CSkinInfo::SetMenuMargins(int id, int kind, const SRect& margins) {
    if (style(id))
        m_menuStyles[size_t(id)].SetMargins(kind, margins);
}

SMenuFont CSkinInfo::GetMenuFont(int id, int textKind, int state) const {
    if (const CMenuStyle* menu = style(id))
        return menu->GetFont(textKind, state);
    return CMenuStyle().GetFont(textKind, state);
}

void CSkinInfo::SetMenuFont(int id, int textKind, int state, const CString& name, const CString& fallbackName,
                            int height, bool bold, uint32_t colour) {
    if (style(id))
        m_menuStyles[size_t(id)].SetFont(textKind, state, name, fallbackName, height, bold, colour);
}

SSize CSkinInfo::GetMenuIconSize(int id) const {
    if (const CMenuStyle* menu = style(id))
        return menu->GetSize(id);
    return {32, 32};
}

void CSkinInfo::SetMenuIconSize(int id, int width, int height) {
    if (style(id))
        m_menuStyles[size_t(id)].SetSize(id, width, height);
}

void CSkinInfo::KeepMenuElement(int id, const TiXmlElement* element) {
    if (style(id))
        m_menuStyles[size_t(id)].KeepElement(element);
}

const TiXmlElement* CSkinInfo::GetMenuElement(int id) const {
    const CMenuStyle* menu = style(id);
    return menu ? menu->GetElement() : nullptr;
}

const AnimationSettings* CSkinInfo::GetAnimationSettings(const CString& name) {
    auto found = m_animations.find(name);
    return found == m_animations.end() ? nullptr : &found->second;
}

void CSkinInfo::LoadAnimations() {
    const CString path = ToCString(m_skinXmlPath);
    TiXmlDocument document;
    if (!loadXmlFile(document, m_skinXmlPath))
        throw CSkinManagerException(3, u"could not open the skin xml", path);
    TiXmlElement* root = document.RootElement();
    if (!root)
        throw CSkinManagerException(3, u"skin xml empty", path);
    TiXmlElement* animations = root->FirstChildElement("animations");
    if (!animations)
        return;
    for (TiXmlElement* animation = animations->FirstChildElement("animation"); animation;
         animation = animation->NextSiblingElement("animation")) {
        AnimationSettings settings;
        if (animation->QueryIntAttribute("framerate", &settings.framerate) != TIXML_SUCCESS)
            settings.framerate = 50;
        int loop = 1;
        if (animation->QueryIntAttribute("loop", &loop) != TIXML_SUCCESS)
            loop = 1;
        settings.loop = loop != 0;
        const char* name = animation->Attribute("name");
        settings.name = name ? ToCString(std::string(name)) : CString();
        m_animations[settings.name] = settings;
    }
    if (m_animations.empty())
        throw CSkinManagerException(3, u"skin xml wrong format - no valid animation infos", path);
}

void CSkinInfo::CheckThumbnails() const {
    if (!m_thumbnail || !m_thumbnailSecond)
        throw CSkinManagerException(3, u"Thumbnails not found");
}

} // namespace kiln
