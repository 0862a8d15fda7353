#include "common/dialog/wx/CFileDialog.h"

namespace common::dialog::wx {

CFileDialogFilter::CFileDialogFilter(const wxString& description) : m_description(description) {}

CFileDialogFilter::CFileDialogFilter(const wxString& description, const wxString& pattern)
    : m_description(description) {
    m_patterns.Add(pattern);
}

void CFileDialogFilter::addPattern(const wxString& pattern) { m_patterns.Add(pattern); }

wxString CFileDialogFilter::toWildcard() const { return m_description + "|" + wxJoin(m_patterns, ';', '\0'); }

CFileDialog::CFileDialog(wxWindow* parent, const wxString& message, long style)
    : wxFileDialog(parent, message, wxEmptyString, wxEmptyString, wxFileSelectorDefaultWildcardStr, style) {}

void CFileDialog::addFilter(CFileDialogFilter* filter) {
    if (filter)
        m_filters.emplace_back(filter);
}

wxString CFileDialog::makeWildcard() const {
    wxString wildcard;
    for (size_t i = 0; i < m_filters.size(); ++i) {
        if (i)
            wildcard += "|";
        wildcard += m_filters[i]->toWildcard();
    }
    return wildcard;
}

int CFileDialog::ShowModal() {
    SetWildcard(makeWildcard());
    return wxFileDialog::ShowModal();
}

} // namespace common::dialog::wx
