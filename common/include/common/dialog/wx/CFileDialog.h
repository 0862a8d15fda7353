#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/string.h>

#include <vector>

namespace common::dialog::wx {

// One file type of a file dialog: "Images" with "*.png" and "*.jpg".
class CFileDialogFilter : public tessel::CObject {
public:
    explicit CFileDialogFilter(const wxString& description);
    CFileDialogFilter(const wxString& description, const wxString& pattern);

    void addPattern(const wxString& pattern);
    // "Images|*.png;*.jpg"; without patterns "Images|".
    wxString toWildcard() const;

private:
    wxString m_description;
    wxArrayString m_patterns;
};

// A wx file dialog whose wildcard is made from filter objects when it is shown.
class CFileDialog : public wxFileDialog {
public:
    CFileDialog(wxWindow* parent, const wxString& message, long style);

    void addFilter(CFileDialogFilter* filter);
    // The filters' wildcards joined by "|".
    wxString makeWildcard() const;
    int ShowModal() override;

private:
    std::vector<tessel::P<CFileDialogFilter>> m_filters;
};

} // namespace common::dialog::wx
