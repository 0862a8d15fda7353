#include "kilnsrc/CKilnApp.h"

#include "kilnsrc/CSkinManager.h"
#include "kilnsrc/CUserSkinTemplate.h"
#include "registry/Registry.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

namespace kiln {

namespace {

CKilnApp* g_app = nullptr;

CString ownFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return u"./";
    std::string path(buffer, size_t(length));
    return ToCString(path.substr(0, path.rfind('/') + 1));
}

std::string sectionPath(const CString& section) {
    return "Software\\Velmora\\" + ToUtf8(CKilnApp::GetProductKey()) + "\\" + ToUtf8(section);
}

} // namespace

CKilnApp::CKilnApp() : m_programFolder(ownFolder()) {
    g_app = this;
}

CKilnApp::~CKilnApp() {
    if (g_app == this)
        g_app = nullptr;
}

CKilnApp* GetApp() {
    return g_app;
}

void CKilnApp::SetProgramFolder(const CString& folder) {
    m_programFolder = folder;
    if (!m_programFolder.empty() && m_programFolder.back() != u'/')
        m_programFolder += u'/';
}

CString CKilnApp::GetUserDataFolder() {
    std::string base;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    if (base.empty() || base.back() != '/')
        base += '/';
    return ToCString(base + "velmora/");
}

CString CKilnApp::GetPath(int module, int kind) const {
    if (module == 7 && kind == 4)
        return m_programFolder + u"skins/default/";
    if (module == 14 && kind == 4)
        return m_programFolder + u"skins/";
    if (module == 7 && kind == 18)
        return GetUserDataFolder() + u"userskins/";
    if (module == 7 && kind == 19)
        return m_programFolder + u"skins/default/default/userskintemplate/userskin.info";
    return CString();
}

CString CKilnApp::GetProfileString(const CString& section, const CString& entry, const CString& defaultValue) const {
    registry::KeyRef key;
    if (registry::openKey(registry::rootKey(registry::Root::CurrentUser), sectionPath(section), false, key) != 0)
        return defaultValue;
    uint32_t type = 0;
    size_t size = 0;
    const std::string name = ToUtf8(entry);
    if (registry::queryValue(key, name, &type, nullptr, &size) != 0 ||
        (type != registry::REG_SZ && type != registry::REG_EXPAND_SZ))
        return defaultValue;
    std::u16string text(size / 2, u'\0');
    size_t room = text.size() * 2;
    if (registry::queryValue(key, name, nullptr, text.data(), &room) != 0)
        return defaultValue;
    const size_t end = text.find(u'\0');
    if (end != std::u16string::npos)
        text.resize(end);
    return text;
}

bool CKilnApp::WriteProfileString(const CString& section, const CString& entry, const CString& value) {
    registry::KeyRef key;
    if (registry::createKey(registry::rootKey(registry::Root::CurrentUser), sectionPath(section), key) != 0)
        return false;
    return registry::setValue(key, ToUtf8(entry), registry::REG_SZ, value.c_str(), (value.size() + 1) * 2) == 0;
}

int CKilnApp::GetProfileInt(const CString& section, const CString& entry, int defaultValue) const {
    registry::KeyRef key;
    if (registry::openKey(registry::rootKey(registry::Root::CurrentUser), sectionPath(section), false, key) != 0)
        return defaultValue;
    uint32_t type = 0;
    uint32_t value = 0;
    size_t size = sizeof(value);
    if (registry::queryValue(key, ToUtf8(entry), &type, &value, &size) != 0 || type != registry::REG_DWORD ||
        size != sizeof(value))
        return defaultValue;
    return int(value);
}

bool CKilnApp::WriteProfileInt(const CString& section, const CString& entry, int value) {
    registry::KeyRef key;
    if (registry::createKey(registry::rootKey(registry::Root::CurrentUser), sectionPath(section), key) != 0)
        return false;
    const uint32_t data = uint32_t(value);
    return registry::setValue(key, ToUtf8(entry), registry::REG_DWORD, &data, sizeof(data)) == 0;
}

void CKilnApp::LoadModule(int, int) {}

int CKilnApp::MessageBox(const CString& text, unsigned style) {
    if (!wxTheApp)
        return IDOK;
    long wxStyle = wxOK | wxCENTRE;
    if (style & MB_ICONINFORMATION)
        wxStyle |= wxICON_INFORMATION;
    wxMessageBox(wxString::FromUTF8(ToUtf8(text).c_str()), wxEmptyString, wxStyle, GetMainWnd());
    return IDOK;
}

wxWindow* CKilnApp::GetMainWnd() {
    return nullptr;
}

CMainMenuController* CKilnApp::GetMainMenuController() {
    return nullptr;
}

tessel::P<CUserSkinTemplate> CKilnApp::GetUserSkinTemplate() const {
    if (m_skinManager)
        return m_skinManager->GetUserSkinTemplate();
    return tessel::make<CUserSkinTemplate>();
}

} // namespace kiln
