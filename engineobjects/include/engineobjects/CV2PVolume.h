#pragma once

#include "engineobjects/CV2PDirectory.h"
#include "engineobjects/IP2VLayer.h"
#include "ursa/CInterface_Impl.h"
#include "ursa/IVolume.h"

// A writable volume over an engine data project: its root is the project's tree, its
// file-system flags become the project's file-system kinds.
class CV2PVolume final : public ursa::CInterface_Impl<ursa::IISOVolume, 34>, public IP2VLayer {
public:
    // Keeps the read-stream creator (may be null) that every directory is given.
    explicit CV2PVolume(ursa::IInterface* readStreamCreator);
    ~CV2PVolume() override;

    URSA_FORWARD_COUNT(CInterface_Impl)
    bool QueryInterface(int32_t id, void** out) override;

    bool Open(int32_t reserved) override;
    int32_t SubmitTrackStream() override;
    bool Close() override;
    bool IsReadOnly() override { return false; }
    ursa::IDirectory* GetRootDirectory() override;
    int32_t Reserved6() override { return 0; }
    ursa::IString* GetLabel() override;
    bool SetLabel(ursa::IString* label) override;
    int64_t GetImageSize() override;
    bool BindToTrack(ursa::ITrack* track) override;
    bool IsBoundToTrack(ursa::ITrack* track) override;
    int32_t Reserved12() override { return 0; }
    bool SetFileSystemFlags(uint32_t flags) override;
    uint32_t GetFileSystemFlags() override { return m_flags; }
    bool UsesJoliet() override;
    int32_t Reserved16() override { return 0; }
    int32_t Reserved17() override { return 0; }
    void Reserved18() override {}
    bool Reserved19() override { return false; }
    bool Reserved20() override { return false; }
    int32_t Reserved21() override { return 0; }
    int32_t Reserved22() override { return 0; }
    bool Reserved23() override { return false; }

    bool SetProject(ursa::IDataProject* project) override;
    bool SetImageCreator(ursa::IDiscImageCreator* creator) override;
    ursa::IDataProject* GetProject() override;
    ursa::IDiscImageCreator* GetImageCreator() override;
    void EnableNames(bool enable) override { m_namesEnabled = enable; }

private:
    void applyKinds();
    // The medium behind a track's disc (its interface 9), referenced, or null.
    static ursa::IDiscInformation* mediumOf(ursa::ITrack* track);

    ursa::IDataProject* m_project = nullptr;
    ursa::IDiscImageCreator* m_creator = nullptr;
    ursa::IImageView* m_imageView = nullptr;
    ursa::IDataComponent* m_description = nullptr;
    CV2PDirectory* m_root = nullptr;
    uint32_t m_flags = 0x3000000;
    bool m_namesEnabled = false;
    ursa::IInterface* m_readStreamCreator;
};
