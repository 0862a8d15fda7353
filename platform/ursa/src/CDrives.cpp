#include "CDrives.h"

#include "CEngineCore.h"
#include "CEngineObjects.h"

#include <libisofs/libisofs.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace ursa::engine {

using L = SDeviceInfoLayout;
static_assert(L::kVendor + 9 == L::kProduct && L::kProduct + 17 == L::kRevision && L::kRevision + 5 == L::kName);
static_assert(L::kName + 25 == L::kHost && L::kHost + 1 == L::kTarget && L::kTarget + 1 == L::kLun);
static_assert(L::kLun + 1 == L::kDriver && L::kDriver + 32 == L::kInquiryVersion);
static_assert(L::kRemovable + 1 == L::kPath && L::kPath + 260 == L::kAdapter);
static_assert(L::kAdapter + 17 == L::kTransferLimit && L::kTransferLimit + 4 == L::kSize);

namespace {

struct SProfileType {
    int profile;
    int32_t type;
};

constexpr SProfileType kProfiles[] = {
    {0x08, 0}, {0x09, 1},  {0x0A, 2},  {0x10, 3},  {0x12, 4},  {0x11, 5},  {0x1B, 6},
    {0x14, 7}, {0x1A, 8},  {0x2B, 9},  {0x13, 10}, {0x15, 11}, {0x16, 12}, {0x40, 13},
    {0x41, 14}, {0x42, 15}, {0x43, 16}, {0x50, 17}, {0x51, 18}, {0x53, 19},
};

bool has(const std::vector<int>& profiles, int32_t discType) {
    return std::any_of(profiles.begin(), profiles.end(), [&](int p) { return discTypeOfProfile(p) == discType; });
}

void copyText(uint8_t* record, size_t offset, const std::string& text, size_t width, bool pad) {
    const size_t n = std::min(text.size(), width);
    std::memcpy(record + offset, text.data(), n);
    if (pad)
        std::memset(record + offset + n, ' ', width - n);
}

CPtr<CProperties> bag(std::initializer_list<std::pair<const char*, int64_t>> values) {
    CPtr<CProperties> properties(new CProperties());
    for (const auto& [name, value] : values)
        properties->Set(name, static_cast<intptr_t>(value), 1);
    return properties;
}

class CSpeedDescriptor final : public CThreadSafeInterface_Impl<IWriteSpeedDescriptor, 146> {
public:
    CSpeedDescriptor(int32_t discType, int32_t kbs) : m_discType(discType), m_kbs(kbs) {}
    int32_t GetDiscType() override { return m_discType; }
    double GetSpeedFactor() override { return xSpeedOf(m_discType, m_kbs); }
    int32_t GetSpeedKBs() override { return m_kbs; }

private:
    int32_t m_discType;
    int32_t m_kbs;
};

class CDiscInformation final : public CThreadSafeInterface_Impl<IMediumInformation, 9> {
public:
    explicit CDiscInformation(SMediumFacts facts) : m_facts(std::move(facts)) {
        m_facts.writeSpeeds = sortedSpeeds(m_facts.writeSpeeds);
        for (const auto& session : m_facts.sessions)
            for (const auto& track : session)
                m_tracks.push_back(track);
    }
    bool IsBlank() override { return m_facts.state == EDiscState::Blank; }
    bool IsErasable() override { return m_facts.erasable; }
    bool IsMultisession() override { return m_facts.sessions.size() > 1; }
    bool IsFinalized() override { return m_facts.state == EDiscState::Full; }
    bool IsAppendable() override {
        return m_facts.state == EDiscState::Blank || m_facts.state == EDiscState::Appendable;
    }
    int32_t GetLayerCount() override {
        const int32_t type = discTypeOfProfile(m_facts.profile);
        return type == 9 || type == 11 || type == 12 ? 2 : 1;
    }
    int64_t GetBlockCount() override { return m_facts.capacityBlocks; }
    int64_t GetRemainingBlocks() override { return m_facts.freeBytes / 2048; }
    int32_t GetSessionCount() override { return static_cast<int32_t>(m_facts.sessions.size()); }
    bool GetSession(int32_t index, int64_t* start, int64_t* length, int32_t* tracks) override {
        if (index < 0 || index >= GetSessionCount() || m_facts.sessions[index].empty())
            return false;
        const auto& session = m_facts.sessions[index];
        if (start)
            *start = session.front().start;
        if (length)
            *length = session.back().start + session.back().length - session.front().start;
        if (tracks)
            *tracks = static_cast<int32_t>(session.size());
        return true;
    }
    int32_t GetTrackCount() override { return static_cast<int32_t>(m_tracks.size()); }
    bool GetTrack(int32_t index, int64_t* start, int64_t* length, int32_t* blockSize, bool* audio) override {
        if (index < 0 || index >= GetTrackCount())
            return false;
        const auto& track = m_tracks[index];
        if (start)
            *start = track.start;
        if (length)
            *length = track.length;
        if (blockSize)
            *blockSize = track.audio ? 2352 : 2048;
        if (audio)
            *audio = track.audio;
        return true;
    }
    IEnum* EnumerateWriteSpeeds() override {
        const int32_t type = discTypeOfProfile(m_facts.profile);
        std::vector<IInterface*> speeds;
        for (int32_t kbs : m_facts.writeSpeeds)
            speeds.push_back(new CSpeedDescriptor(type, kbs));
        auto* list = new CVectorEnum(speeds, 146);
        for (IInterface* speed : speeds)
            speed->Release();
        return list;
    }

private:
    SMediumFacts m_facts;
    std::vector<STrackFacts> m_tracks;
};

class CMedium final : public CThreadSafeInterface_Impl<IMediumObject, 0> {
public:
    explicit CMedium(SMediumFacts facts) : m_facts(std::move(facts)) {}
    int32_t GetDiscType() override { return discTypeOfProfile(m_facts.profile); }
    int64_t GetCapacityBytes() override { return m_facts.capacityBlocks * 2048; }
    bool IsMDisc() override { return m_facts.mdisc; }
    bool IsBlank() override { return m_facts.state == EDiscState::Blank; }
    bool HasNoPreviousSession() override { return m_facts.sessions.empty(); }
    IString* GetManufacturerId() override { return CEngineString::fromUtf8(m_facts.manufacturer); }
    IString* GetMediaId() override { return CEngineString::fromUtf8(m_facts.mediaId); }
    int64_t GetFreeBlocks() override { return m_facts.freeBytes / 2048; }
    IMediumInformation* GetDiscInformation() override { return new CDiscInformation(m_facts); }
    // Only a CD written at once can carry audio before its first track.
    int32_t CanHideTrack() override {
        const int32_t type = GetDiscType();
        return (type == 1 || type == 2) && m_facts.state == EDiscState::Blank ? 1 : 0;
    }

private:
    SMediumFacts m_facts;
};

class CDrive final : public CThreadSafeInterface_Impl<IDrive, 0> {
public:
    CDrive(std::shared_ptr<IDriveBackend> backend, SDriveIdentity identity)
        : m_backend(std::move(backend)), m_identity(std::move(identity)) {}

    const SDriveIdentity& identity() const { return m_identity; }

    bool GetDriveInfo(uint8_t* record) override {
        if (!record)
            return false;
        fillDeviceInfo(m_identity, record);
        return true;
    }
    int32_t GetDiscType() override {
        const SMediumFacts* facts = cachedFacts(nullptr);
        return facts && facts->state != EDiscState::None && facts->state != EDiscState::NotReady
                   ? discTypeOfProfile(facts->profile)
                   : -1;
    }
    bool SetEmulatedDiscType(int32_t) override { return false; }
    bool SetImagePath(IString*) override { return false; }
    IString* GetImagePath() override { return nullptr; }
    int64_t GetCapacityBlocks() override {
        const SMediumFacts* facts = cachedFacts(nullptr);
        return facts ? facts->capacityBlocks : 0;
    }

    bool GetWriteCapabilities(int32_t discType, uint8_t* record) override {
        if (!record)
            return false;
        fillWriteCapabilities(profiles(), discType, record);
        return true;
    }
    bool GetReadCapabilities(int32_t discType, uint8_t* record) override {
        if (!record)
            return false;
        fillReadCapabilities(profiles(), discType, record);
        return true;
    }
    IString* GetInformationText() override {
        std::string text = m_identity.vendor + " " + m_identity.product + " " + m_identity.revision + " (" +
                           m_identity.path + ")";
        if (!m_identity.reason.empty())
            text += ": " + m_identity.reason;
        return CEngineString::fromUtf8(text);
    }
    bool IsSameDrive(IInterface* other) override {
        auto* drive = dynamic_cast<CDrive*>(other);
        return drive && drive->m_identity.path == m_identity.path;
    }
    int32_t WaitForMedium(uint8_t* record, int32_t timeLimitMs) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeLimitMs));
        int32_t status = eMediumNone;
        int32_t code = -89;
        for (;;) {
            ClearDiscCache();
            int error = 0;
            const SMediumFacts* facts = cachedFacts(&error);
            if (!facts) {
                status = eMediumNone;
                code = error ? error : -89;
            } else if (facts->state == EDiscState::None) {
                status = eMediumNone;
                code = -89;
            } else if (facts->state == EDiscState::NotReady) {
                status = eMediumBecomingReady;
                code = 0;
            } else {
                status = eMediumPresent;
                code = 0;
            }
            if (status == eMediumPresent || std::chrono::steady_clock::now() >= until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (record) {
            std::memset(record, 0, SRecordLayout::kMediumWaitSize);
            std::memcpy(record, &status, 4);
            std::memcpy(record + 4, &code, 4);
        }
        return status;
    }
    IMediumObject* DetectMedium(int32_t, int32_t* code, IString** text) override {
        int error = 0;
        ClearDiscCache();
        const SMediumFacts* facts = cachedFacts(&error);
        int32_t result = 0;
        if (!facts)
            result = error ? error : -89;
        else if (error == 850 || error == 851)
            result = error;
        else if (facts->state == EDiscState::None || facts->state == EDiscState::NotReady)
            result = -89;
        if (code)
            *code = result;
        if (text)
            *text = result ? CEngineString::fromUtf8(result == -89 ? messageTemplate(-89)
                                                     : !m_lastReason.empty() ? m_lastReason
                                                                             : messageTemplate(result))
                           : nullptr;
        if (result) {
            setLastError(result < 0 ? result : -91);
            return nullptr;
        }
        return new CMedium(*facts);
    }
    bool Erase(IFeedback* feedback, bool quick) override {
        CJobReporter reporter(static_cast<IDrive*>(this), feedback);
        const SMediumFacts* facts = cachedFacts(nullptr);
        const int32_t type = facts ? discTypeOfProfile(facts->profile) : -1;
        const SDiscType* entry = discType(type);
        // A medium that cannot be erased is refused before the drive is touched.
        if (!entry || !entry->eraseable || !facts->erasable) {
            setLastError(-63);
            reporter.message(-63);
            return false;
        }
        reporter.message(78, bag({{"DT", type}}).get());
        std::string reason;
        auto handle = m_backend->grab(m_identity.path, &reason);
        const bool good = handle && handle->erase(quick);
        handle.reset();
        ClearDiscCache();
        if (!good) {
            setLastError(-63);
            reporter.message(-63);
            return false;
        }
        reporter.message(71);
        return true;
    }
    bool Format(IFeedback* feedback) override {
        CJobReporter reporter(static_cast<IDrive*>(this), feedback);
        const int32_t type = GetDiscType();
        // Only the overwritable kinds take a format: DVD-RAM, DVD+RW, restricted DVD-RW, BD-RE.
        const bool formattable = type == 4 || type == 8 || type == 10 || type == 7 || type == 16 || type == 14;
        if (!formattable) {
            setLastError(-65);
            reporter.message(-65);
            return false;
        }
        reporter.message(73);
        std::string reason;
        auto handle = m_backend->grab(m_identity.path, &reason);
        const bool good = handle && handle->format();
        handle.reset();
        ClearDiscCache();
        if (!good) {
            setLastError(-65);
            reporter.message(-65);
            return false;
        }
        reporter.message(74);
        return true;
    }
    bool Eject() override { return withHandle([](IDriveHandle& h) { return h.eject(); }, true); }
    bool Load() override { return withHandle([](IDriveHandle& h) { return h.load(); }, true); }
    bool Lock(int32_t on) override { return withHandle([on](IDriveHandle& h) { return h.lock(on != 0); }, false); }
    bool GetTrayCapability(uint8_t* record) override {
        if (!record)
            return false;
        std::memset(record, 0, SRecordLayout::kTrayCapabilitySize);
        bool open = false;
        record[SRecordLayout::kTrayCanReport] =
            withHandle([&](IDriveHandle& h) { return h.trayOpen(&open); }, false) ? 1 : 0;
        return true;
    }
    bool GetTrayStatus(uint8_t* record) override {
        if (!record)
            return false;
        std::memset(record, 0, SRecordLayout::kTrayStatusSize);
        bool open = false;
        if (!withHandle([&](IDriveHandle& h) { return h.trayOpen(&open); }, false))
            return false;
        record[SRecordLayout::kTrayOpen] = open ? 1 : 0;
        return true;
    }
    void ClearDiscCache() override {
        std::lock_guard lock(m_mutex);
        m_facts.reset();
        m_profiles.reset();
    }
    IString* GetUnusableReason() override {
        std::lock_guard lock(m_mutex);
        return m_identity.reason.empty() ? nullptr : CEngineString::fromUtf8(m_identity.reason);
    }

    // A grabbed handle for the writer and the verifier; null with the reason kept.
    std::unique_ptr<IDriveHandle> grab() {
        std::string reason;
        auto handle = m_backend->grab(m_identity.path, &reason);
        if (!handle) {
            std::lock_guard lock(m_mutex);
            m_lastReason = reason;
        }
        return handle;
    }

private:
    template <class F>
    bool withHandle(F&& operation, bool forget) {
        auto handle = grab();
        const bool good = handle && operation(*handle);
        handle.reset();
        if (forget)
            ClearDiscCache();
        return good;
    }
    std::vector<int> profiles() {
        std::lock_guard lock(m_mutex);
        if (!m_profiles) {
            auto handle = grab();
            m_profiles = handle ? handle->profiles() : std::vector<int>{};
        }
        return *m_profiles;
    }
    // The medium's facts, read once until the cache is cleared; null when the drive cannot
    // be opened.
    const SMediumFacts* cachedFacts(int* detectError) {
        std::lock_guard lock(m_mutex);
        if (!m_facts) {
            auto handle = grab();
            if (!handle) {
                if (detectError)
                    *detectError = -91;
                return nullptr;
            }
            int error = 0;
            m_facts = handle->medium(&error);
            m_detectError = error;
        }
        if (detectError)
            *detectError = m_detectError;
        return &*m_facts;
    }

    std::shared_ptr<IDriveBackend> m_backend;
    SDriveIdentity m_identity;
    std::recursive_mutex m_mutex;
    std::optional<SMediumFacts> m_facts;
    std::optional<std::vector<int>> m_profiles;
    int m_detectError = 0;
    std::string m_lastReason;
};

std::mutex g_drivesMutex;
std::shared_ptr<IDriveBackend> g_backend;

struct SDriveList {
    std::vector<IDrive*> drives;
    bool scanned = false;
    bool extended = false;
    ~SDriveList() { clear(); }
    void clear() {
        for (IDrive* drive : drives)
            drive->Release();
        drives.clear();
        scanned = false;
    }
};

SDriveList& driveList() {
    static SDriveList list;
    return list;
}

} // namespace

int32_t discTypeOfProfile(int profile) {
    for (const auto& entry : kProfiles)
        if (entry.profile == profile)
            return entry.type;
    return -1;
}

void fillWriteCapabilities(const std::vector<int>& profiles, int32_t discType, uint8_t* record) {
    std::memset(record, 0, SRecordLayout::kWriteCapabilitiesSize);
    const SDiscType* entry = ursa::engine::discType(discType);
    // HD DVD and a DVD-R DL in layer-jump mode are never written here.
    const bool writeable = entry && entry->writeable && discType != 12 && discType < 17 && has(profiles, discType);
    record[SRecordLayout::kCanWrite] = writeable ? 1 : 0;
    // DVD-RW (sequential and restricted) cannot be closed by the drives' finalise here.
    const bool finalizable = writeable && discType != 4 && discType != 8 && discType != 16 && discType != 7 &&
                             discType != 10;
    record[SRecordLayout::kCanFinalize] = finalizable ? 1 : 0;
    // Quick (minimal) blanking exists for CD-RW and sequential DVD-RW.
    record[SRecordLayout::kCanQuickErase] = writeable && (discType == 2 || discType == 7 || discType == 10) ? 1 : 0;
}

void fillReadCapabilities(const std::vector<int>& profiles, int32_t discType, uint8_t* record) {
    std::memset(record, 0, SRecordLayout::kReadCapabilitiesSize);
    bool readable = has(profiles, discType);
    // A drive that writes a family reads its pressed discs too.
    if (!readable && discType >= 0) {
        const SDiscType* entry = ursa::engine::discType(discType);
        if (entry)
            readable = std::any_of(profiles.begin(), profiles.end(), [&](int p) {
                const SDiscType* other = ursa::engine::discType(discTypeOfProfile(p));
                return other && other->category == entry->category && entry->primary == discType;
            });
    }
    record[SRecordLayout::kCanRead] = readable ? 1 : 0;
}

void fillDeviceInfo(const SDriveIdentity& identity, uint8_t* record) {
    std::memset(record, 0, L::kSize);
    record[L::kPeripheralType] = 5; // CD/DVD device
    copyText(record, L::kVendor, identity.vendor, 8, true);
    copyText(record, L::kProduct, identity.product, 16, true);
    copyText(record, L::kRevision, identity.revision, 4, true);
    copyText(record, L::kName, identity.vendor, 8, true);
    copyText(record, L::kName + 8, identity.product, 16, true);
    auto signedByte = [](int value) { return static_cast<uint8_t>(static_cast<int8_t>(std::clamp(value, -128, 127))); };
    record[L::kHost] = signedByte(identity.host);
    record[L::kTarget] = signedByte(identity.target);
    record[L::kLun] = signedByte(identity.lun);
    copyText(record, L::kDriver, "libburn", 31, false);
    record[L::kInquiryVersion] = 0;
    record[L::kRemovable] = 1;
    copyText(record, L::kPath, identity.path, 259, false);
    copyText(record, L::kAdapter, identity.path.rfind("stdio:", 0) == 0 ? "stdio" : "sg", 16, false);
    const int32_t limit = 65536;
    std::memcpy(record + L::kTransferLimit, &limit, 4);
}

int32_t speedUnitOf(int32_t discType) {
    const SDiscType* entry = ursa::engine::discType(discType);
    if (!entry)
        return 1385;
    return entry->category == 0 ? 176 : entry->category == 2 ? 4496 : 1385;
}

double xSpeedOf(int32_t discType, int32_t kbs) {
    return kbs <= 0 ? 0.0 : static_cast<double>(kbs) / speedUnitOf(discType);
}

std::vector<int32_t> sortedSpeeds(std::vector<int32_t> speeds) {
    speeds.erase(std::remove_if(speeds.begin(), speeds.end(), [](int32_t s) { return s <= 0; }), speeds.end());
    std::sort(speeds.begin(), speeds.end());
    speeds.erase(std::unique(speeds.begin(), speeds.end()), speeds.end());
    return speeds;
}

int32_t chosenSpeed(const std::vector<int32_t>& ascending, int64_t option) {
    if (ascending.empty())
        return option > 0 ? static_cast<int32_t>(std::min<int64_t>(option, INT32_MAX)) : 0;
    if (option <= 0)
        return ascending.back();
    // The fastest the drive offers that does not exceed the wish, else its slowest.
    int32_t chosen = ascending.front();
    for (int32_t speed : ascending)
        if (speed <= option)
            chosen = speed;
    return chosen;
}

IDrive* createDrive(std::shared_ptr<IDriveBackend> backend, const SDriveIdentity& identity) {
    return new CDrive(std::move(backend), identity);
}

std::vector<IDrive*> scanDrives(const std::shared_ptr<IDriveBackend>& backend, bool extended) {
    std::vector<IDrive*> drives;
    if (!backend)
        return drives;
    for (const auto& identity : backend->scan(extended))
        drives.push_back(createDrive(backend, identity));
    return drives;
}

std::vector<CPtr<IDrive>> engineDrives(bool extended) {
    std::lock_guard lock(g_drivesMutex);
    SDriveList& list = driveList();
    if (!list.scanned || list.extended != extended) {
        list.clear();
        list.drives = scanDrives(g_backend ? g_backend : burnBackend(), extended);
        list.scanned = true;
        list.extended = extended;
    }
    std::vector<CPtr<IDrive>> drives;
    for (IDrive* drive : list.drives)
        drives.push_back(CPtr<IDrive>::share(drive));
    return drives;
}

void setDriveBackendForTests(std::shared_ptr<IDriveBackend> backend) {
    std::lock_guard lock(g_drivesMutex);
    g_backend = std::move(backend);
    driveList().clear();
}

std::string addressOfDrive(IRecorder* recorder) {
    auto* drive = dynamic_cast<CDrive*>(recorder);
    return drive ? drive->identity().path : std::string();
}

int verifySession(IDriveHandle& drive, int64_t start, int64_t maxBlocks, int64_t* badBlock) {
    constexpr int64_t kChunk = 16;
    std::vector<uint8_t> buffer(kChunk * 2048);
    void* context = nullptr;
    if (iso_md5_start(&context) < 0)
        return -1;
    int result = 0;
    for (int64_t block = start; block < start + maxBlocks && result == 0;) {
        const int64_t count = std::min(kChunk, start + maxBlocks - block);
        if (!drive.read(block, buffer.data(), count * 2048)) {
            if (badBlock)
                *badBlock = block;
            result = -1;
            break;
        }
        for (int64_t i = 0; i < count; ++i) {
            char* data = reinterpret_cast<char*>(buffer.data() + i * 2048);
            int tagType = 0;
            uint32_t pos = 0, rangeStart = 0, rangeSize = 0, nextTag = 0;
            char md5[16];
            const int tag = iso_util_decode_md5_tag(data, &tagType, &pos, &rangeStart, &rangeSize, &nextTag, md5, 1);
            if (tag == 1 && tagType == 1 && static_cast<int64_t>(pos) == block + i && rangeStart == start) {
                // The tag covers the blocks before it.
                char computed[16];
                void* copy = nullptr;
                iso_md5_clone(context, &copy);
                static_cast<void>(rangeSize);
                static_cast<void>(nextTag);
                iso_md5_end(&copy, computed);
                result = std::memcmp(computed, md5, 16) == 0 ? 1 : -1;
                if (result < 0 && badBlock)
                    *badBlock = block + i;
                break;
            }
            iso_md5_compute(context, data, 2048);
        }
        block += count;
    }
    char ignored[16];
    iso_md5_end(&context, ignored);
    return result;
}

} // namespace ursa::engine
