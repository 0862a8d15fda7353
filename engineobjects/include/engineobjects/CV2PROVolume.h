#pragma once

#include "engineobjects/CV2PRODirectory.h"
#include "ursa/CInterface_Impl.h"
#include "ursa/IVolume.h"

#include <cstdint>
#include <string>

// A read-only volume over the Joliet or ISO 9660 tree of an image or a track: the file
// system at start block times block size of the source.
class CV2PROVolume final : public ursa::CInterface_Impl<ursa::IISOVolume, 34> {
public:
    CV2PROVolume(const std::string& sourceUri, int64_t startBlock, uint32_t blockSize);
    ~CV2PROVolume() override;

    bool QueryInterface(int32_t id, void** out) override;

    bool Open(int32_t) override { return false; }
    int32_t SubmitTrackStream() override { return 0; }
    bool Close() override { return false; }
    bool IsReadOnly() override { return true; }
    ursa::IDirectory* GetRootDirectory() override;
    int32_t Reserved6() override { return 0; }
    ursa::IString* GetLabel() override;
    bool SetLabel(ursa::IString*) override { return false; }
    int64_t GetImageSize() override { return 0; }
    bool BindToTrack(ursa::ITrack*) override { return false; }
    bool IsBoundToTrack(ursa::ITrack*) override { return true; }
    int32_t Reserved12() override { return 0; }
    bool SetFileSystemFlags(uint32_t flags) override;
    uint32_t GetFileSystemFlags() override { return m_flags; }
    bool UsesJoliet() override { return m_usesJoliet; }
    int32_t Reserved16() override { return 0; }
    int32_t Reserved17() override { return 0; }
    void Reserved18() override {}
    bool Reserved19() override { return false; }
    bool Reserved20() override { return false; }
    int32_t Reserved21() override { return 0; }
    int32_t Reserved22() override { return 0; }
    bool Reserved23() override { return false; }

private:
    ursa::IString* m_jolietSearch = nullptr;
    ursa::IString* m_isoSearch = nullptr;
    ursa::IString* m_jolietBase = nullptr;
    ursa::IString* m_isoBase = nullptr;
    bool m_usesJoliet = false;
    uint32_t m_flags = 9;
    CV2PRODirectory* m_root = nullptr;
};
