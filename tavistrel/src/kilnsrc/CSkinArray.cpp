#include "kilnsrc/CSkinArray.h"

#include "kilnsrc/CKilnApp.h"
#include "kilnsrc/fileHelpers.h"
#include "tessel/IPathes.h"
#include "tessel/ISystem.h"
#include "tessel/IURI.h"

namespace kiln {

namespace {

CKilnApp& app() {
    return *GetApp();
}

} // namespace

CSkinArray::~CSkinArray() = default;

bool CSkinArray::Add(const tessel::P<CSkinInfo>& skin) {
    if (!skin || FindIndex(skin->GetGuid()) != -1)
        return false;
    m_skins.push_back(skin);
    return true;
}

void CSkinArray::RemoveAll() {
    m_skins.clear();
}

tessel::P<CSkinInfo> CSkinArray::GetAt(int index) const {
    if (index < 0 || size_t(index) >= m_skins.size())
        return nullptr;
    return m_skins[size_t(index)];
}

int CSkinArray::FindIndex(const CString& guid) const {
    if (guid.empty())
        return -1;
    for (size_t i = 0; i < m_skins.size(); ++i) {
        if (EqualsNoCase(m_skins[i]->GetGuid(), guid))
            return int(i);
    }
    return -1;
}

bool CSkinArray::Contains(const CString& guid) const {
    for (const tessel::P<CSkinInfo>& skin : m_skins) {
        if (EqualsNoCase(skin->GetGuid(), guid))
            return true;
    }
    return false;
}

tessel::P<CSkinInfo> CSkinArray::GetSkin(const CString& guid) const {
    return GetAt(FindIndex(guid));
}

tessel::P<CSkinInfo> CSkinArray::GetFirstProgramSkin() const {
    for (const tessel::P<CSkinInfo>& skin : m_skins) {
        if (skin->GetOrigin() == 0)
            return skin;
    }
    return nullptr;
}

int CSkinArray::GetSkinState(const CString& guid) const {
    const int index = FindIndex(guid);
    if (index == -1)
        return SkinStateUnknown;
    const tessel::P<CSkinInfo>& skin = m_skins[size_t(index)];
    if (EqualsNoCase(skin->GetGuid(), m_currentGuid))
        return SkinStateCurrent;
    if (EqualsNoCase(skin->GetGuid(), m_selectedGuid))
        return SkinStateSelected;
    return skin->GetOrigin() != 0 ? SkinStateDeletable : SkinStateProgramSkin;
}

CString CSkinArray::ReadStoredSkinGuid() {
    return app().GetProfileString(u"Skin", u"Guid", u"");
}

bool CSkinArray::StoreSelection(const CString& name, const CString& path, const CString& guid) {
    app().WriteProfileString(u"Skin", u"Selected", name);
    app().WriteProfileString(u"Skin", u"Path", path);
    return app().WriteProfileString(u"Skin", u"Guid", guid);
}

void CSkinArray::RestoreCurrentSkin() {
    if (m_skins.empty()) {
        m_currentGuid.clear();
        return;
    }
    const CString stored = ReadStoredSkinGuid();
    for (const tessel::P<CSkinInfo>& skin : m_skins) {
        if (EqualsNoCase(skin->GetGuid(), stored)) {
            m_currentGuid = stored;
            return;
        }
    }
    m_currentGuid = m_skins.front()->GetGuid();
    StoreSelection(CString(), CString(), CString());
}

void CSkinArray::SelectSkin(const CString& guid) {
    m_selectedGuid = guid;
    tessel::P<CSkinInfo> skin = GetSkin(guid);
    const CString name = skin ? skin->GetName() : CString();
    const int colour = skin ? skin->GetColour() : -1;
    StoreSelection(name, CString(), guid);
    app().GetReport().addTextW(u"selecting skin: " + name + u" - Color: " + IntToString(colour));
}

bool CSkinArray::DeleteSkin(const CString& guid) {
    const int index = FindIndex(guid);
    if (index == -1)
        return false;
    tessel::P<CSkinInfo> skin = m_skins[size_t(index)];
    if (EqualsNoCase(skin->GetGuid(), m_currentGuid) || EqualsNoCase(skin->GetGuid(), m_selectedGuid) ||
        skin->GetOrigin() == 0)
        return false;
    app().GetReport().addTextW(u"deleting skin: " + skin->GetName() + u" Color: " + IntToString(skin->GetColour()) +
                               u"guid: " + skin->GetGuid());
    // The skin folder ends in a separator, so its folder URI is the skin folder itself.
    CString folder = ToCString(NativePath(skin->GetFolder()));
    tessel::P<tessel::IURI> uri = tessel::getPathes()->toURI(ToTesselString(folder));
    tessel::P<tessel::IURI> folderUri = uri ? uri->getFolder() : nullptr;
    if (folderUri && tessel::getSystem()->isFolder(folderUri)) {
        // A folder that stays would be listed again at the next start: keep the entry.
        if (!tessel::getSystem()->deleteNonEmptyFolder(folderUri) || tessel::getSystem()->isFolder(folderUri))
            return false;
    }
    m_skins.erase(m_skins.begin() + index);
    return true;
}

} // namespace kiln
