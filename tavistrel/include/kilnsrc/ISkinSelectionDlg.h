#pragma once

#include "kilnsrc/kilnText.h"

#include <functional>
#include <memory>

class wxWindow;

namespace kiln {

class CSkinArray;
class IUserSkinManager;

// What the skin manager needs of the skin selection dialog.
class ISkinSelectionDlg {
public:
    virtual ~ISkinSelectionDlg() = default;
    // Hands over the list and the display flags (management buttons and two further
    // button flags); false for a missing or empty list.
    virtual bool SetSkinList(CSkinArray* skins, bool managementButtons, bool flag2, bool flag3) = 0;
    // The skin to select when the dialog starts (after a download).
    virtual void SetPreselect(const CString& text) = 0;
    // Open the skin download page when the dialog starts.
    virtual void SetOpenDownloadPage(bool open) = 0;
    // IDOK (1) when the user confirmed a choice.
    virtual int DoModal() = 0;
    virtual CString GetSelectedGuid() const = 0;
};

// Makes the dialog for a skin manager and a parent window.
using SkinSelectionDlgFactory =
    std::function<std::unique_ptr<ISkinSelectionDlg>(IUserSkinManager* manager, wxWindow* parent)>;

} // namespace kiln
