#include "engineobjects/CV2PVolume.h"

#include "engineobjects/engineSupport.h"
#include "ursa/ids.h"

#include <strings.h>
#include <utility>

using ursa::CPtr;

namespace {

constexpr int64_t kTrackStreamOffset = 307200; // 150 blocks of 2048 bytes

template <class T>
void drop(T*& object) {
    if (object)
        std::exchange(object, nullptr)->Release();
}

} // namespace

CV2PVolume::CV2PVolume(ursa::IInterface* readStreamCreator) : m_readStreamCreator(readStreamCreator) {
    if (m_readStreamCreator)
        m_readStreamCreator->AddRef();
}

CV2PVolume::~CV2PVolume() {
    drop(m_root);
    drop(m_description);
    drop(m_project);
    drop(m_imageView);
    drop(m_creator);
    drop(m_readStreamCreator);
}

bool CV2PVolume::QueryInterface(int32_t id, void** out) {
    if (!out)
        return false;
    if (id == 27)
        *out = static_cast<ursa::IVolume*>(this);
    else if (id == eIdP2VLayer)
        *out = static_cast<IP2VLayer*>(this);
    else
        return CInterface_Impl::QueryInterface(id, out);
    AddRef();
    return true;
}

bool CV2PVolume::SetProject(ursa::IDataProject* project) {
    if (m_creator && project && !m_creator->CanAttach(project))
        return false;
    drop(m_root);
    drop(m_description);
    drop(m_project);
    if (project) {
        project->AddRef();
        m_project = project;
        m_description = project->GetDataComponent();
    }
    applyKinds();
    if (m_creator)
        m_creator->Attach(m_project);
    if (m_description) {
        CPtr<ursa::IProjectFolderNode> rootNode(m_description->GetRootNode());
        if (rootNode)
            m_root = new CV2PDirectory(nullptr, rootNode.get(), m_readStreamCreator, true);
    }
    return true;
}

bool CV2PVolume::SetImageCreator(ursa::IDiscImageCreator* creator) {
    if (creator && m_project && !creator->CanAttach(m_project))
        return false;
    if (creator)
        creator->AddRef();
    drop(m_creator);
    m_creator = creator;
    if (m_creator)
        m_creator->Attach(m_project);
    return true;
}

ursa::IDataProject* CV2PVolume::GetProject() {
    if (m_project)
        m_project->AddRef();
    return m_project;
}

ursa::IDiscImageCreator* CV2PVolume::GetImageCreator() {
    if (m_creator)
        m_creator->AddRef();
    return m_creator;
}

void CV2PVolume::applyKinds() {
    if (!m_description || !m_namesEnabled)
        return;
    CPtr<ursa::IManager> manager(GetEngineManager());
    if (!manager)
        return;
    m_description->ClearKinds();
    auto add = [&](const char* kind) {
        CPtr<ursa::IString> name(manager->CreateString(kind, -1));
        m_description->AddKind(name.get());
    };
    if (m_flags & ursa::eFsJoliet)
        add("Joliet");
    if (m_flags & ursa::eFsIsoLevel1)
        add("ISO9660-Level 1");
    else if (m_flags & ursa::eFsIsoLevel2)
        add("ISO9660-Level 2");
    else if (m_flags & ursa::eFsRomeo)
        add("Romeo");
    if (m_flags & ursa::eFsUdfAny)
        add("UDF");
    if (m_flags & ursa::eFsDiscTypeAppropriatePrimary)
        add("DiscTypeAppropriate.Primary");
    if (m_flags & ursa::eFsDiscTypeAppropriateSecondary)
        add("DiscTypeAppropriate.Secondary");
}

bool CV2PVolume::SetFileSystemFlags(uint32_t flags) {
    m_flags = flags;
    applyKinds();
    return true;
}

bool CV2PVolume::UsesJoliet() {
    if (!m_description)
        return false;
    CPtr<ursa::IEnum> kinds(m_description->EnumerateKinds());
    while (kinds && kinds->HasMore()) {
        CPtr<ursa::IString> kind(static_cast<ursa::IString*>(kinds->Next(ursa::eIdString)));
        if (kind && strcasecmp(kind->GetText(), "Joliet") == 0)
            return true;
    }
    return false;
}

bool CV2PVolume::Open(int32_t) {
    if (!m_creator)
        return false;
    drop(m_imageView);
    CPtr<ursa::IInterface> view(m_creator->GetImageView());
    m_imageView = ursa::queryInterface<ursa::IImageView>(view.get(), ursa::eIdImageView);
    return m_imageView != nullptr;
}

bool CV2PVolume::Close() {
    drop(m_imageView);
    return true;
}

int32_t CV2PVolume::SubmitTrackStream() {
    if (!m_imageView || m_imageView->GetCount() != 1)
        return 0;
    CPtr<ursa::IManager> manager(GetEngineManager());
    CPtr<ursa::IString> uri(m_imageView->GetUri(0));
    if (!manager || !uri)
        return 0;
    CPtr<ursa::IInterface> stream(manager->OpenUriStream(uri.get(), -16, -288, 1, 0, 0, 0));
    CPtr<ursa::IReadStream> readStream(stream ? manager->CreateReadStream(stream.get(), 1, 0) : nullptr);
    if (!readStream)
        return 0;
    const auto size = static_cast<int64_t>(readStream->GetSize());
    // An image no larger than the skipped blocks has no track data to submit.
    if (size <= kTrackStreamOffset)
        return 0;
    return manager->SubmitStreamRange(readStream.get(), kTrackStreamOffset, size - kTrackStreamOffset);
}

ursa::IDirectory* CV2PVolume::GetRootDirectory() {
    if (!m_root)
        return nullptr;
    m_root->AddRef();
    return m_root;
}

ursa::IString* CV2PVolume::GetLabel() {
    return m_description ? m_description->GetLabel() : nullptr;
}

bool CV2PVolume::SetLabel(ursa::IString* label) {
    return m_description && (m_description->SetLabel(label), true);
}

int64_t CV2PVolume::GetImageSize() {
    return m_creator ? m_creator->GetImageSize() : 0;
}

ursa::IDiscInformation* CV2PVolume::mediumOf(ursa::ITrack* track) {
    if (!track)
        return nullptr;
    CPtr<ursa::IDisc> disc(track->GetDisc());
    return ursa::queryInterface<ursa::IDiscInformation>(disc.get(), ursa::eIdDiscInformation);
}

bool CV2PVolume::BindToTrack(ursa::ITrack* track) {
    if (!m_creator)
        return false;
    CPtr<ursa::IDiscInformation> medium(mediumOf(track));
    if (!medium)
        return false;
    return m_creator->BindMedium(medium->IsBlank() ? nullptr : medium.get());
}

bool CV2PVolume::IsBoundToTrack(ursa::ITrack* track) {
    if (!m_creator)
        return false;
    CPtr<ursa::IDiscInformation> medium(mediumOf(track));
    return medium && m_creator->IsBoundToMedium(medium.get());
}
