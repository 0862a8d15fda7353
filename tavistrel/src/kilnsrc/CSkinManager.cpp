#include "kilnsrc/CSkinManager.h"

#include "kilnsrc/CKilnApp.h"
#include "kilnsrc/CSkinManagerException.h"
#include "kilnsrc/fileHelpers.h"
#include "kilnsrc/skinImages.h"
#include "tessel/CException.h"
#include "tessel/IStringLocalizer.h"

#include "loadXmlFile.h"
#include <algorithm>

#include <tinyxml.h>

namespace kiln {

namespace {

SkinSelectionDlgFactory& selectionDlgFactory() {
    static SkinSelectionDlgFactory factory;
    return factory;
}

CKilnApp& app() {
    return *GetApp();
}

const CString kNoSkinsKey = u"CSkinManager.NoSkinError";
const CString kNoSkinsText = u"No Skins found. Please reinstall the program.";

const TiXmlElement* child(const TiXmlElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

int intAttribute(const TiXmlElement* element, const char* name, int defaultValue) {
    int value = defaultValue;
    if (!element || element->QueryIntAttribute(name, &value) != TIXML_SUCCESS)
        return defaultValue;
    return value;
}

bool boolAttribute(const TiXmlElement* element, const char* name, bool defaultValue) {
    bool value = defaultValue;
    if (!element || element->QueryBoolAttribute(name, &value) != TIXML_SUCCESS)
        return defaultValue;
    return value;
}

CString textAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? ToCString(std::string(value)) : CString();
}

void showNoSkinsMessage() {
    app().MessageBox(ToCString(tessel::localize(ToTesselString(kNoSkinsKey), ToTesselString(kNoSkinsText))),
                     CKilnApp::MB_ICONINFORMATION);
}

} // namespace

CSkinManager::CSkinManager()
    : m_userSkinTemplate(tessel::make<CUserSkinTemplate>()), m_skins(tessel::make<CSkinArray>()) {}

CSkinManager::~CSkinManager() {
    m_skins->RemoveAll();
    m_skins = nullptr;
    m_userSkinTemplate = nullptr;
}

void CSkinManager::SetSelectionDlgFactory(SkinSelectionDlgFactory factory) {
    selectionDlgFactory() = std::move(factory);
}

void CSkinManager::Init() {
    try {
        ScanSkinsFolder(app().GetPath(7, 4), true, false);
        ScanUserSkinsFolder(app().GetPath(7, 18));
        LoadUserSkinTemplate(app().GetPath(7, 19));
    } catch (const CSkinManagerException& error) {
        app().GetReport().addExceptionOf(error);
    }
    if (m_skins->GetCount() == 0)
        throw CSkinManagerException(1);
    m_skinsLoaded = true;
    m_skins->RestoreCurrentSkin();
    if (CMainMenuController* controller = app().GetMainMenuController()) {
        app().GetReport().addTextW(controller->IsHorizontalMenuShown() ? u"Selected Main Menu type: Carousel"
                                                                       : u"Selected Main Menu type: Vertical");
    }
    const CString stored = CSkinArray::ReadStoredSkinGuid();
    if (tessel::P<CSkinInfo> skin = m_skins->GetSkin(stored)) {
        app().GetReport().addTextW(u"selecting skin: " + skin->GetName() + u" Color: " +
                                   IntToString(skin->GetColour()) + u" guid: " + skin->GetGuid());
        m_skins->SetCurrentGuid(stored);
    } else {
        ChooseSkin(false, false, true, false);
    }
}

// ---- loading

void CSkinManager::ScanSkinsFolder(const CString& folder, bool requireDefault, bool fromUserFolder) {
    const std::vector<CString> subFolders = ListSubFolders(folder);
    if (requireDefault) {
        // "default" in any letter case is the default skin.
        auto found = std::find_if(subFolders.begin(), subFolders.end(),
                                  [](const CString& name) { return EqualsNoCase(name, u"default"); });
        if (found == subFolders.end())
            throw CSkinManagerException(2);
        LoadSkinFolder(folder + *found + u"/", fromUserFolder);
    }
    for (const CString& name : subFolders) {
        if (EqualsNoCase(name, u"default"))
            continue;
        LoadSkinFolder(folder + name + u"/", fromUserFolder);
    }
}

void CSkinManager::ScanUserSkinsFolder(const CString& folder) {
    for (const CString& name : ListSubFolders(folder)) {
        if (EqualsNoCase(name, u"default"))
            continue;
        try {
            ScanSkinsFolder(folder + name + u"/", true, true);
        } catch (...) {
            // One broken package never keeps the others from loading.
        }
    }
}

bool CSkinManager::LoadSkinFolder(const CString& skinFolder, bool fromUserFolder) {
    if (!FileExists(skinFolder + u"skin.xml"))
        return false;
    tessel::P<CSkinInfo> skin;
    try {
        skin = LoadSkinInfo(skinFolder, fromUserFolder);
    } catch (const CSkinManagerException& error) {
        app().GetReport().addExceptionOf(error);
        return false;
    }
    if (!IsUsableSkin(skin))
        return false;
    if (m_skins->Contains(skin->GetGuid())) {
        app().GetReport().addTextW(u"duplicated skin id found - skin not loaded: " + skinFolder + u" guid: " +
                                   skin->GetGuid());
        return false;
    }
    if (!m_skins->Add(skin))
        return false;
    app().GetReport().addTextW(u"adding Skin: " + skin->GetName() + u" guid: " + skin->GetGuid());
    return true;
}

void CSkinManager::LoadUserSkinTemplate(const CString& templateFile) {
    if (!FileExists(templateFile))
        return;
    try {
        CString folder;
        CString name;
        SplitPath(templateFile, folder, name);
        tessel::P<CUserSkinTemplate> loaded = tessel::make<CUserSkinTemplate>(folder, name);
        loaded->Read();
        m_userSkinTemplate = loaded;
    } catch (...) {
        m_userSkinTemplate = tessel::make<CUserSkinTemplate>();
    }
}

// ---- the skin reader

tessel::P<CSkinInfo> CSkinManager::LoadSkinInfo(const CString& folder, bool fromUserFolder) {
    app().GetReport().addTextW(u"loading skin in path  " + folder);

    const int limit = app().GetProfileInt(u"General", u"AppearanceLimit", -1);
    if (limit >= 2 && m_skins->GetCount() >= limit)
        throw CSkinManagerException(4, u"too much skins found");

    const std::string skinXmlPath = NativePath(folder + u"skin.xml");
    const CString detail = ToCString(skinXmlPath);
    TiXmlDocument document;
    if (!loadXmlFile(document, skinXmlPath))
        throw CSkinManagerException(3, u"could not open the skin xml", detail);
    const TiXmlElement* root = document.RootElement();
    if (!root)
        throw CSkinManagerException(3, u"skin xml empty");

    const TiXmlElement* nameElement = child(root, "name");
    if (!nameElement)
        throw CSkinManagerException(3, u"skin xml wrong format", detail);
    CString name = textAttribute(nameElement, "text");
    const CString textId = textAttribute(nameElement, "textid");
    if (!textId.empty())
        name = ToCString(tessel::localize(ToTesselString(textId), ToTesselString(name)));

    int storedColour = -10;
    if (const TiXmlElement* userColour = child(root, "usercolor"))
        storedColour = intAttribute(userColour, "value", -10);
    else
        storedColour = intAttribute(nameElement, "usercolor", -10);
    const int userColour = (storedColour == 0 || storedColour == -1) ? storedColour : storedColour / 10;

    const TiXmlElement* thumbnailElement = child(root, "thumbnail");
    const CString thumbnailName = thumbnailElement ? textAttribute(thumbnailElement, "name") : CString(u"thumbnail");
    const CString guid = textAttribute(child(root, "guid"), "value");
    const CString vendor = textAttribute(child(root, "vendor"), "name");

    const TiXmlElement* background = child(root, "mainbgimage");
    const int position = intAttribute(background, "position", 0);
    const int positionHMenu = intAttribute(background, "positionhmenu", 0);
    const int fullscreenHMenu = intAttribute(background, "positionhmenufullscreen", 0);
    const TiXmlElement* logo = child(root, "mainpagelogo");
    const bool display = boolAttribute(logo, "display", true);
    const bool displayHMenu = boolAttribute(logo, "displayhmenu", true);

    const CString imagesFolder = folder + u"images/";
    const CString thumbnailPath = resolveImageFile(folder + thumbnailName);
    if (!FileExists(thumbnailPath) || IsDirectory(thumbnailPath))
        throw CSkinManagerException(3, u"thumbnail image not found", detail);

    const int origin = !fromUserFolder ? 0 : (EqualsNoCase(vendor, u"Velmora") ? 1 : 2);

    tessel::P<CSkinInfo> skin = tessel::make<CSkinInfo>(folder, imagesFolder, thumbnailPath, name, userColour,
                                                        skinXmlPath, origin, fromUserFolder);
    skin->SetGuid(guid);

    int version = 0;
    if (root->QueryIntAttribute("version", &version) == TIXML_SUCCESS)
        skin->AddVersion(version);
    for (const TiXmlElement* element = root->FirstChildElement("version"); element;
         element = element->NextSiblingElement("version")) {
        if (element->QueryIntAttribute("value", &version) == TIXML_SUCCESS)
            skin->AddVersion(version);
    }

    skin->SetPositions(position, positionHMenu, fullscreenHMenu != 0);
    skin->SetMainPageLogo(display, displayHMenu);

    const TiXmlElement* mainMenu = child(root, "mainmenu");
    ReadMenuStyle(mainMenu, *skin, 0);
    ReadMenuStyle(mainMenu, *skin, 1);
    const TiXmlElement* burgerMenu = child(root, "burgermenu");
    ReadMenuStyle(burgerMenu, *skin, 8);
    ReadMenuStyle(burgerMenu, *skin, 9);
    ReadMenuStyle(child(root, "lastpagemenu"), *skin, 6);
    ReadHorizontalMenuStyle(child(root, "mainmenuhorizontal"), *skin, 3);

    if (const TiXmlElement* colours = child(child(root, "titlebar"), "colors")) {
        if (const TiXmlElement* mainText = child(colours, "maintext")) {
            if (const TiXmlElement* text = child(mainText, "text"))
                skin->SetTitleBarColour(0, ReadColour(text));
            if (const TiXmlElement* shadow = child(mainText, "shadow"))
                skin->SetTitleBarColour(1, ReadColour(shadow));
        }
        if (const TiXmlElement* steps = child(colours, "stepdefinitions")) {
            skin->SetStepOverlap(intAttribute(steps, "overlap", 0));
            if (const TiXmlElement* margins = child(steps, "margins")) {
                skin->SetStepMargins({intAttribute(margins, "left", 0), intAttribute(margins, "top", 0),
                                      intAttribute(margins, "right", 0), intAttribute(margins, "bottom", 0)});
            }
            if (const TiXmlElement* normal = child(steps, "normal"))
                skin->SetTitleBarColour(2, ReadColour(normal));
            if (const TiXmlElement* visited = child(steps, "visited"))
                skin->SetTitleBarColour(3, ReadColour(visited));
        }
    }
    if (const TiXmlElement* colours = child(child(root, "moviediscplayer"), "colors")) {
        const char* names[] = {"analyzertop", "analyzerbottom", "analyzerpeak"};
        for (int i = 0; i < 3; ++i) {
            if (const TiXmlElement* colour = child(colours, names[i]))
                skin->SetAnalyzerColour(i, ReadColour(colour));
        }
    }
    if (const TiXmlElement* colours = child(child(root, "waitdialog"), "colors")) {
        if (const TiXmlElement* text = child(colours, "maintext"))
            skin->SetWaitDialogColour(0, ReadColour(text));
        if (const TiXmlElement* border = child(colours, "border"))
            skin->SetWaitDialogColour(1, ReadColour(border));
    }

    skin->SetPageBarBackground(loadSkinImage(resolveImageFile(imagesFolder + u"pagebar_skin_background")));
    skin->SetSkinSelectedImage(loadSkinImage(resolveImageFile(imagesFolder + u"skin_selected")));
    skin->SetSkinUnselectedImage(loadSkinImage(resolveImageFile(imagesFolder + u"skin_unselected")));
    skin->SetSkinSelectBoxBackground(loadSkinImage(resolveImageFile(imagesFolder + u"skin_selectbox_bg")));
    skin->SetPageBarOverlayPath(resolveImageFile(imagesFolder + u"pagebar_skin_overlay"));

    app().GetReport().addTextW(u"skin found: " + name + u" Color: " + IntToString(userColour));

    skin->LoadAnimations();
    skin->CheckThumbnails();
    return skin;
}

bool CSkinManager::IsUsableSkin(const CSkinInfo* skin) {
    return skin && skin->HasVersionInRange(16, 20) && !skin->GetGuid().empty();
}

uint32_t CSkinManager::ReadColour(const TiXmlElement* element) {
    const uint32_t r = uint32_t(intAttribute(element, "r", 0)) & 0xFF;
    const uint32_t g = uint32_t(intAttribute(element, "g", 0)) & 0xFF;
    const uint32_t b = uint32_t(intAttribute(element, "b", 0)) & 0xFF;
    const uint32_t a = uint32_t(intAttribute(element, "a", 255)) & 0xFF;
    return r | g << 8 | b << 16 | a << 24;
}

SRect CSkinManager::ReadMargins(const TiXmlElement* element) {
    return {intAttribute(element, "l", 0), intAttribute(element, "t", 0), intAttribute(element, "r", 0),
            intAttribute(element, "b", 0)};
}

void CSkinManager::ReadMenuStyle(const TiXmlElement* element, CSkinInfo& skin, int id) {
    if (!element)
        return;
    ReadMenuTextStyles(child(element, "fonts"), child(element, "colors"), id, skin);
    if (const TiXmlElement* margins = child(element, "margins")) {
        const char* kinds[] = {"mainbg", "subbg", "interitem", "menuitem", "menuitemimagetextspace", "submenuimage"};
        for (int kind = 1; kind <= 6; ++kind) {
            if (const TiXmlElement* margin = child(margins, kinds[kind - 1]))
                skin.SetMenuMargins(id, kind, ReadMargins(margin));
        }
    }
    if (id == 0) {
        if (const TiXmlElement* sizes = child(element, "iconsizes")) {
            if (const TiXmlElement* size = child(sizes, "categorylinemainmenu"))
                ReadIconSize(size, 2, skin);
            if (const TiXmlElement* size = child(sizes, "categorylinesubmenu"))
                ReadIconSize(size, 7, skin);
            if (const TiXmlElement* size = child(sizes, "categorylineburgermenu"))
                ReadIconSize(size, 10, skin);
        }
    }
}

void CSkinManager::ReadHorizontalMenuStyle(const TiXmlElement* element, CSkinInfo& skin, int id) {
    if (!element)
        return;
    ReadMenuTextStyles(child(element, "fonts"), child(element, "colors"), id, skin);
    if (const TiXmlElement* margins = child(element, "margins")) {
        const char* kinds[] = {"mainbg", "subbg", "interitem", "menuitem", "menuitemimagetextspace", "submenuimage"};
        for (int kind = 1; kind <= 6; ++kind) {
            if (const TiXmlElement* margin = child(margins, kinds[kind - 1]))
                skin.SetMenuMargins(id, kind, ReadMargins(margin));
        }
    }
    if (id == 3)
        skin.KeepMenuElement(3, element);
}

void CSkinManager::ReadMenuTextStyles(const TiXmlElement* fonts, const TiXmlElement* colours, int id, CSkinInfo& skin) {
    const char* kinds[] = {"title", "text", "category", "notification"};
    for (int kind = 0; kind < 4; ++kind)
        ReadMenuTextStates(child(fonts, kinds[kind]), child(colours, kinds[kind]), id, kind, skin);
}

void CSkinManager::ReadMenuTextStates(const TiXmlElement* fonts, const TiXmlElement* colours, int id, int kind,
                                      CSkinInfo& skin) {
    uint32_t normal = 0;
    uint32_t hover = 0;
    uint32_t clicked = 0;
    uint32_t locked = 0;
    if (colours) {
        const TiXmlElement* normalElement = child(colours, "normal");
        normal = normalElement ? ReadColour(normalElement) : 0xFF000000u;
        const TiXmlElement* element = child(colours, "hover");
        hover = element ? ReadColour(element) : normal;
        element = child(colours, "clicked");
        clicked = element ? ReadColour(element) : normal;
        element = child(colours, "locked");
        locked = element ? ReadColour(element) : normal;
    }
    const TiXmlElement* normalFont = child(fonts, "normal");
    const TiXmlElement* hoverFont = child(fonts, "hover");
    const TiXmlElement* clickedFont = child(fonts, "clicked");
    const TiXmlElement* lockedFont = child(fonts, "locked");
    ReadMenuFont(normalFont, id, kind, 0, normal, skin);
    ReadMenuFont(hoverFont ? hoverFont : normalFont, id, kind, 1, hover, skin);
    ReadMenuFont(clickedFont ? clickedFont : normalFont, id, kind, 3, clicked, skin);
    ReadMenuFont(lockedFont ? lockedFont : normalFont, id, kind, 2, locked, skin);
}

void CSkinManager::ReadMenuFont(const TiXmlElement* element, int id, int kind, int state, uint32_t colour,
                                CSkinInfo& skin) {
    skin.SetMenuFont(id, kind, state, textAttribute(element, "name"), textAttribute(element, "fallbackname"),
                     intAttribute(element, "height", 0), intAttribute(element, "bold", 0) != 0, colour);
}

void CSkinManager::ReadIconSize(const TiXmlElement* element, int id, CSkinInfo& skin) {
    skin.SetMenuIconSize(id, intAttribute(element, "width", 2), intAttribute(element, "height", 4));
}

// ---- choosing

std::unique_ptr<ISkinSelectionDlg> CSkinManager::createSelectionDlg(bool openDownloadPage) {
    if (!selectionDlgFactory())
        return nullptr;
    std::unique_ptr<ISkinSelectionDlg> dialog = selectionDlgFactory()(this, app().GetMainWnd());
    if (dialog && openDownloadPage)
        dialog->SetOpenDownloadPage(true);
    return dialog;
}

bool CSkinManager::ChooseSkin(bool showAlways, bool withManagementButtons, bool storeChoice, bool openDownloadPage) {
    app().LoadModule(6, 1);
    const CString previous = m_skins->GetCurrentGuid();
    std::unique_ptr<ISkinSelectionDlg> dialog = createSelectionDlg(openDownloadPage);
    const bool listed =
        dialog ? dialog->SetSkinList(m_skins, withManagementButtons, true, true) : m_skins->GetCount() > 0;
    if (!listed) {
        showNoSkinsMessage();
        return false;
    }
    if (m_skins->GetCount() == 1) {
        tessel::P<CSkinInfo> only = m_skins->GetAt(0);
        CSkinArray::StoreSelection(only->GetName(), CString(), only->GetGuid());
        if (!showAlways && !openDownloadPage)
            return true;
    }
    if (!dialog || dialog->DoModal() != CKilnApp::IDOK)
        return false;
    const CString chosen = dialog->GetSelectedGuid();
    if (storeChoice) {
        m_skins->SetCurrentGuid(chosen);
        m_skins->SelectSkin(chosen);
        return true;
    }
    if (EqualsNoCase(chosen, previous))
        return false;
    m_skins->SelectSkin(chosen);
    return true;
}

bool CSkinManager::ChooseSkinAfterDownload(const CString& preselect) {
    const CString previous = m_skins->GetCurrentGuid();
    std::unique_ptr<ISkinSelectionDlg> dialog = createSelectionDlg(false);
    const bool listed = dialog ? dialog->SetSkinList(m_skins, false, true, true) : m_skins->GetCount() > 0;
    if (!listed) {
        showNoSkinsMessage();
        return false;
    }
    if (!dialog)
        return false;
    dialog->SetPreselect(preselect);
    if (dialog->DoModal() != CKilnApp::IDOK)
        return false;
    const CString chosen = dialog->GetSelectedGuid();
    if (EqualsNoCase(chosen, previous))
        return false;
    m_skins->SelectSkin(chosen);
    return true;
}

// ---- the current skin

tessel::P<CSkinInfo> CSkinManager::GetCurrentSkin() const {
    return m_skins->GetCurrentSkin();
}

const AnimationSettings* CSkinManager::GetAnimationSettings(const CString& name) {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetAnimationSettings(name) : nullptr;
}

CString CSkinManager::GetCurrentSkinImagesFolder() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetImagesFolder() : CString();
}

CString CSkinManager::GetProgramSkinImagesFolder() {
    tessel::P<CSkinInfo> skin = m_skins->GetFirstProgramSkin();
    return skin ? skin->GetImagesFolder() : CString();
}

CString CSkinManager::GetProgramSkinFolder() {
    tessel::P<CSkinInfo> skin = m_skins->GetFirstProgramSkin();
    return skin ? skin->GetFolder() : CString();
}

CString CSkinManager::GetCurrentSkinFolder() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetFolder() : CString();
}

std::string CSkinManager::GetCurrentSkinXmlPath() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetSkinXmlPath() : std::string();
}

int CSkinManager::GetMainBgPosition() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMainBgPosition() : 0;
}

int CSkinManager::GetMainBgPositionHMenu() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMainBgPositionHMenu() : 0;
}

bool CSkinManager::GetShowMainPageLogo() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetShowMainPageLogo() : true;
}

bool CSkinManager::GetShowMainPageLogoHMenu() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetShowMainPageLogoHMenu() : true;
}

bool CSkinManager::GetMainBgFullscreenHMenu() {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMainBgFullscreenHMenu() : true;
}

TiXmlDocument* CSkinManager::LoadCurrentSkinXml(int& version) {
    version = -1;
    const std::string path = GetCurrentSkinXmlPath();
    if (path.empty())
        return nullptr;
    auto document = std::make_unique<TiXmlDocument>();
    if (!loadXmlFile(*document, path)) {
        const int row = document->Error() ? document->ErrorRow() : 0;
        app().GetReport().addErrorW(u"XML Parse Error, document " + ToCString(path) + u", line " +
                                    (row > 0 ? IntToString(row) : CString(u"?")) + u".");
        return nullptr;
    }
    version = GetCurrentSkin()->GetLowestVersion();
    return document.release();
}

SRect CSkinManager::GetMenuMargins(int id, int kind, const SRect& defaultMargins) const {
    if (kind < 1 || kind > 6)
        return {4, 4, 4, 4};
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMenuMargins(id, kind, defaultMargins) : CMenuStyle().GetMargins(kind, defaultMargins);
}

SMenuFont CSkinManager::GetMenuFont(int id, int textKind, int state) const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMenuFont(id, textKind, state) : CMenuStyle().GetFont(textKind, state);
}

SSize CSkinManager::GetMenuIconSize(int id) const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMenuIconSize(id) : CMenuStyle().GetSize(id);
}

const TiXmlElement* CSkinManager::GetMenuElement(int id) const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMenuElement(id) : nullptr;
}

uint32_t CSkinManager::GetTitleBarColour(int index) const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetTitleBarColour(index) : 0;
}

uint32_t CSkinManager::GetWaitDialogColour(int index) const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetWaitDialogColour(index) : 0;
}

uint32_t CSkinManager::GetAnalyzerColour(int index) const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetAnalyzerColour(index) : 0;
}

int CSkinManager::GetStepOverlap() const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetStepOverlap() : 0;
}

SRect CSkinManager::GetStepMargins() const {
    tessel::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetStepMargins() : SRect();
}

bool CSkinManager::DeleteSkin(const CString& guid) {
    try {
        return m_skins->DeleteSkin(guid);
    } catch (const tessel::CException& error) {
        app().GetReport().addErrorW(ToCString(error.getMessage()));
    } catch (const std::exception& error) {
        app().GetReport().addError(error.what());
    } catch (...) {
        app().GetReport().addError("Error deleting skin");
    }
    return false;
}

} // namespace kiln
