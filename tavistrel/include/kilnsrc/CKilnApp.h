#pragma once

#include "kilnsrc/CXmlReport.h"
#include "kilnsrc/kilnText.h"
#include "tessel/P.h"

class wxWindow;

namespace kiln {

class CSkinManager;
class CUserSkinTemplate;

// The main window's menu controller; here only whether the horizontal (carousel) menu
// is shown.
class CMainMenuController {
public:
    virtual ~CMainMenuController() = default;
    virtual bool IsHorizontalMenuShown() const { return m_horizontal; }
    void SetHorizontalMenuShown(bool shown) { m_horizontal = shown; }

private:
    bool m_horizontal = false;
};

// The main program's application object: folders, profile values, the report log and
// message boxes. One exists per process; its constructor makes it the current one.
class CKilnApp {
public:
    // Win32 message-box results and the styles the skins use.
    enum { IDOK = 1, IDCANCEL = 2, MB_OK = 0, MB_ICONINFORMATION = 64 };

    CKilnApp();
    virtual ~CKilnApp();
    CKilnApp(const CKilnApp&) = delete;
    CKilnApp& operator=(const CKilnApp&) = delete;

    // The folder the program's data (its "skins/" among them) lies in, ending in "/";
    // at first the running program's own folder.
    void SetProgramFolder(const CString& folder);
    CString GetProgramFolder() const { return m_programFolder; }
    // $XDG_DATA_HOME/velmora/ (or ~/.local/share/velmora/).
    static CString GetUserDataFolder();

    // (7, 4) program skins folder, (14, 4) skins root, (7, 18) user skins folder, (7, 19)
    // user-skin template file; empty for anything else.
    CString GetPath(int module, int kind) const;

    // Values under HKEY_CURRENT_USER "Software\Velmora\<product>\<section>"; a missing key
    // or value, or one of another type, gives the default.
    CString GetProfileString(const CString& section, const CString& entry, const CString& defaultValue) const;
    bool WriteProfileString(const CString& section, const CString& entry, const CString& value);
    int GetProfileInt(const CString& section, const CString& entry, int defaultValue) const;
    bool WriteProfileInt(const CString& section, const CString& entry, int value);
    static CString GetProductKey() { return u"tavistrel"; }

    CXmlReport& GetReport() { return m_report; }

    // Feature modules need no loading here.
    void LoadModule(int module, int flag);
    // A wx message box with an empty caption; without a running wx application nothing
    // is shown and the answer is IDOK.
    virtual int MessageBox(const CString& text, unsigned style);
    virtual wxWindow* GetMainWnd();
    // None until the main window exists.
    virtual CMainMenuController* GetMainMenuController();

    void SetSkinManager(CSkinManager* manager) { m_skinManager = manager; }
    CSkinManager* GetSkinManager() const { return m_skinManager; }
    // The skin manager's template; an empty one without a skin manager.
    tessel::P<CUserSkinTemplate> GetUserSkinTemplate() const;

private:
    CString m_programFolder;
    CXmlReport m_report;
    CSkinManager* m_skinManager = nullptr;
};

// The current application object; null before one is made.
CKilnApp* GetApp();

} // namespace kiln
