#pragma once

#include "kilnsrc/CSkinInfo.h"
#include "kilnsrc/kilnText.h"
#include "tessel/CObject.h"
#include "tessel/P.h"

#include <vector>

namespace kiln {

// The installed skins in the order they were added, the skin in use in this run (the
// current guid) and the one chosen in this run for the next start (the selected guid).
// The choice is kept in the profile section "Skin" ("Guid", "Selected", "Path"). Guids
// compare without regard to case.
class CSkinArray : public tessel::CObject {
public:
    enum SkinState {
        SkinStateDeletable = 0,
        SkinStateCurrent = 1,
        SkinStateProgramSkin = 2,
        SkinStateSelected = 3,
        SkinStateUnknown = 4,
    };

    CSkinArray() = default;
    ~CSkinArray() override;

    // False, and nothing added, when the skin's guid is listed already.
    bool Add(const tessel::P<CSkinInfo>& skin);
    void RemoveAll();
    int GetCount() const { return int(m_skins.size()); }
    tessel::P<CSkinInfo> GetAt(int index) const;
    // -1 for an empty guid or one that is not listed.
    int FindIndex(const CString& guid) const;
    // No special case for the empty guid.
    bool Contains(const CString& guid) const;
    tessel::P<CSkinInfo> GetSkin(const CString& guid) const;
    tessel::P<CSkinInfo> GetCurrentSkin() const { return GetSkin(m_currentGuid); }
    tessel::P<CSkinInfo> GetFirstProgramSkin() const;
    int GetSkinState(const CString& guid) const;

    CString GetCurrentGuid() const { return m_currentGuid; }
    void SetCurrentGuid(const CString& guid) { m_currentGuid = guid; }
    CString GetSelectedGuid() const { return m_selectedGuid; }

    static CString ReadStoredSkinGuid();
    // Writes "Selected", "Path" and "Guid"; the result of the last write.
    static bool StoreSelection(const CString& name, const CString& path, const CString& guid);

    // The stored choice when it is listed, else the first skin (and the stored choice
    // cleared).
    void RestoreCurrentSkin();
    void SelectSkin(const CString& guid);
    // Removes a user skin that is neither current nor selected from disk and from the
    // list. False when the guid is unknown, the skin is protected, or its folder could not
    // be removed (the entry then stays).
    bool DeleteSkin(const CString& guid);

private:
    std::vector<tessel::P<CSkinInfo>> m_skins;
    CString m_currentGuid;
    CString m_selectedGuid;
};

} // namespace kiln
