#pragma once

#include "kilnsrc/kilnText.h"
#include "tessel/CObject.h"

#include <vector>

namespace kiln {

// How a user skin is put together: the files of the template skin and what each is used
// for, read from "userskin.info" (root `userskin`, `filelist`, elements `file` with the
// attributes `name`, `location` and `usage`).
class CUserSkinTemplate : public tessel::CObject {
public:
    struct Entry {
        CString name;
        CString location;
        int usage = 0;
    };

    // An empty template, never valid.
    CUserSkinTemplate() = default;
    // Read later with Read.
    CUserSkinTemplate(const CString& folder, const CString& fileName);

    // Reads the file; a missing, malformed or empty description throws
    // CSkinManagerException (kind 3) and leaves the template as it was.
    void Read();

    CString GetFolder() const { return m_folder; }
    int GetCount() const { return int(m_entries.size()); }
    // An index out of range gives entry 0 (an empty entry when there is none).
    Entry GetEntry(int index) const;
    bool IsValid() const { return !m_entries.empty(); }
    // The hue in degrees of a colour index.
    static int GetHue(int colourIndex) { return colourIndex * 10; }

private:
    CString m_folder;
    CString m_fileName;
    std::vector<Entry> m_entries;
};

} // namespace kiln
