// Drives and media: the mapping of drive answers onto the engine's records against a
// scripted backend, and the libburn backend on stdio: pseudo-drives.

#include "CDrives.h"
#include "CEngineCore.h"
#include "CDataProject.h"
#include "CEngineObjects.h"
#include "CManager.h"
#include "CPopulate.h"
#include "CWriter.h"

#include "ursa/CInterface_Impl.h"
#include "ursa/IDrive.h"
#include "ursa/IDiscImageCreator.h"
#include "ursa/IPopulateDirectory.h"
#include "ursa/IProject.h"

#include "UrsaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

using namespace ursa::engine;
using ursa::CPtr;

namespace {

// Pins every offset of the drive record.
using L = ursa::SDeviceInfoLayout;
static_assert(L::kPeripheralType == 0 && L::kVendor == 1 && L::kProduct == 10 && L::kRevision == 27);
static_assert(L::kName == 32 && L::kHost == 57 && L::kTarget == 58 && L::kLun == 59);
static_assert(L::kDriver == 60 && L::kInquiryVersion == 92 && L::kRemovable == 93 && L::kPath == 94);
static_assert(L::kAdapter == 354 && L::kTransferLimit == 371 && L::kSize == 375);
using R = ursa::SRecordLayout;
static_assert(R::kWriteCapabilitiesSize == 70 && R::kCanWrite == 21 && R::kCanFinalize == 22 && R::kCanQuickErase == 57);
static_assert(R::kReadCapabilitiesSize == 50 && R::kCanRead == 17);
static_assert(R::kMediumWaitSize == 16 && R::kTrayStatusSize == 12 && R::kTrayOpen == 4);
static_assert(R::kTrayCapabilitySize == 8 && R::kTrayCanReport == 0);

// A scripted drive: what it answers and what was asked of it.
struct SScript {
    std::vector<int> profiles;
    SMediumFacts facts;
    int detectError = 0;
    bool eraseWorks = true;
    std::string busyReason;
    // Calls seen.
    int grabs = 0;
    int erases = 0;
    bool lastQuick = false;
};

class CFakeHandle final : public IDriveHandle {
public:
    explicit CFakeHandle(SScript& script) : m_script(script) {}
    std::vector<int> profiles() override { return m_script.profiles; }
    SMediumFacts medium(int* detectError) override {
        *detectError = m_script.detectError;
        return m_script.facts;
    }
    bool erase(bool quick) override {
        ++m_script.erases;
        m_script.lastQuick = quick;
        return m_script.eraseWorks;
    }
    bool format() override { return true; }
    bool read(int64_t, uint8_t*, int64_t) override { return false; }
    bool eject() override { return true; }
    bool load() override { return true; }
    bool lock(bool) override { return true; }
    bool trayOpen(bool* open) override {
        *open = true;
        return true;
    }

private:
    SScript& m_script;
};

class CFakeBackend final : public IDriveBackend {
public:
    explicit CFakeBackend(SScript& script) : m_script(script) {}
    std::vector<SDriveIdentity> scan(bool) override { return {identity()}; }
    std::unique_ptr<IDriveHandle> grab(const std::string&, std::string* reason) override {
        ++m_script.grabs;
        if (!m_script.busyReason.empty()) {
            *reason = m_script.busyReason;
            return nullptr;
        }
        return std::make_unique<CFakeHandle>(m_script);
    }
    static SDriveIdentity identity() {
        SDriveIdentity id;
        id.vendor = "PLEXTAR";
        id.product = "DVDR PX-891SAF";
        id.revision = "1.06";
        id.path = "/dev/sr0";
        id.host = 200;
        id.target = -3;
        id.lun = 1;
        return id;
    }

private:
    SScript& m_script;
};

CPtr<ursa::IDrive> fakeDrive(SScript& script) {
    return CPtr<ursa::IDrive>(createDrive(std::make_shared<CFakeBackend>(script), CFakeBackend::identity()));
}

// Records messages.
class CMessages final : public ursa::CThreadSafeInterface_Impl<ursa::IFeedback, 2> {
public:
    bool OnMessage(IInterface*, int32_t, int32_t, int32_t id, ursa::IProperties*) override {
        ids.push_back(id);
        return true;
    }
    bool OnProgress(IInterface*, int32_t, int32_t) override { return true; }
    bool OnBufferLevel(IInterface*, int32_t, int32_t) override { return true; }
    bool QueryAbort(IInterface*, int32_t operation) override {
        return abortFromQuery > 0 && operation == 1 && ++queries >= abortFromQuery;
    }
    bool OnSpeed(IInterface*, int32_t, double) override { return true; }
    std::vector<int32_t> ids;
    // Answers "abort" from this write query on; 0 never.
    int abortFromQuery = 0;
    int queries = 0;
};

TEST(DriveMapping, ProfilesGiveDiscTypes) {
    const std::map<int, int32_t> table = {
        {0x08, 0},  {0x09, 1},  {0x0A, 2},  {0x10, 3},  {0x11, 5},  {0x12, 4},  {0x13, 10}, {0x14, 7},  {0x15, 11},
        {0x16, 12}, {0x1A, 8},  {0x1B, 6},  {0x2B, 9},  {0x40, 13}, {0x41, 14}, {0x42, 15}, {0x43, 16}, {0x50, 17},
        {0x51, 18}, {0x53, 19}, {0x00, -1}, {0x02, -1}, {0xffff, -1}};
    for (const auto& [profile, type] : table)
        EXPECT_EQ(discTypeOfProfile(profile), type) << std::hex << profile;
}

TEST(DriveMapping, CapabilityBytesFollowTheProfileList) {
    // A DVD burner without BD: CD-R/RW, DVD-R/RW, DVD+R/RW, DVD+R DL, DVD-RAM, BD-ROM read only.
    const std::vector<int> burner = {0x08, 0x09, 0x0A, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x1A, 0x1B, 0x2B};
    struct SCase {
        int32_t type;
        uint8_t write, finalize, quick, read;
    };
    const SCase cases[] = {
        {1, 1, 1, 0, 1},  {2, 1, 1, 1, 1},  {5, 1, 1, 0, 1},  {7, 1, 0, 1, 1},  {10, 1, 0, 1, 1},
        {8, 1, 0, 0, 1},  {6, 1, 1, 0, 1},  {9, 1, 1, 0, 1},  {4, 1, 0, 0, 1},  {12, 0, 0, 0, 1},
        {14, 0, 0, 0, 0}, {16, 0, 0, 0, 0}, {0, 0, 0, 0, 1},  {13, 0, 0, 0, 0}, {99, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint8_t write[70];
        uint8_t read[50];
        std::memset(write, 0xEE, sizeof write);
        fillWriteCapabilities(burner, c.type, write);
        fillReadCapabilities(burner, c.type, read);
        EXPECT_EQ(write[21], c.write) << c.type;
        EXPECT_EQ(write[22], c.finalize) << c.type;
        EXPECT_EQ(write[57], c.quick) << c.type;
        EXPECT_EQ(write[0], 0) << c.type;
        EXPECT_EQ(read[17], c.read) << c.type;
    }
    // A pressed BD is read by a drive that writes BD-R.
    uint8_t read[50];
    fillReadCapabilities({0x40, 0x41}, 13, read);
    EXPECT_EQ(read[17], 1);
}

TEST(DriveMapping, DeviceInfoRecordOfAFakeDrive) {
    SScript script;
    auto drive = fakeDrive(script);
    uint8_t record[375];
    std::memset(record, 0xAA, sizeof record);
    ASSERT_TRUE(drive->GetDriveInfo(record));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 1)), "PLEXTAR ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 10)), "DVDR PX-891SAF  ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 27)), "1.06");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 32)), "PLEXTAR DVDR PX-891SAF  ");
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(record + 32)), 24u);
    // Host 200 does not fit a signed byte: clamped to 127; the target stays negative.
    EXPECT_EQ(static_cast<int8_t>(record[57]), 127);
    EXPECT_EQ(static_cast<int8_t>(record[58]), -3);
    EXPECT_EQ(static_cast<int8_t>(record[59]), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 94)), "/dev/sr0");
    EXPECT_EQ(record[93], 1);
    EXPECT_FALSE(drive->GetDriveInfo(nullptr));
    // Reading the identity does not open the drive.
    EXPECT_EQ(script.grabs, 0);
}

int32_t waitStatus(ursa::IDrive* drive, int32_t* code) {
    uint8_t record[16];
    const int32_t status = drive->WaitForMedium(record, 0);
    int32_t stored = 0;
    std::memcpy(&stored, record, 4);
    EXPECT_EQ(stored, status);
    std::memcpy(code, record + 4, 4);
    return status;
}

TEST(DriveMedium, WaitAndDetect) {
    SScript script;
    auto drive = fakeDrive(script);
    int32_t code = 0;
    script.facts.state = EDiscState::None;
    EXPECT_EQ(waitStatus(drive.get(), &code), ursa::eMediumNone);
    EXPECT_EQ(code, -89);
    script.facts.state = EDiscState::NotReady;
    EXPECT_EQ(waitStatus(drive.get(), &code), ursa::eMediumBecomingReady);
    script.facts.state = EDiscState::Blank;
    script.facts.profile = 0x1B;
    EXPECT_EQ(waitStatus(drive.get(), &code), ursa::eMediumPresent);
    EXPECT_EQ(code, 0);

    for (int error : {850, 851}) {
        script.detectError = error;
        int32_t detected = 0;
        ursa::IString* text = nullptr;
        CPtr<ursa::IMediumObject> medium(drive->DetectMedium(0, &detected, &text));
        CPtr<ursa::IString> keep(text);
        EXPECT_FALSE(medium);
        EXPECT_EQ(detected, error);
        EXPECT_TRUE(text);
    }
    script.detectError = 0;
    int32_t detected = -1;
    CPtr<ursa::IMediumObject> medium(drive->DetectMedium(0, &detected, nullptr));
    ASSERT_TRUE(medium);
    EXPECT_EQ(detected, 0);
    EXPECT_EQ(medium->GetDiscType(), 6);

    // A drive another program holds is reported with the reason, not as missing.
    script.busyReason = "The drive is in use by another program.";
    drive->ClearDiscCache();
    CPtr<ursa::IDrive> busy = fakeDrive(script);
    CPtr<ursa::IMediumObject> none(busy->DetectMedium(0, &detected, nullptr));
    EXPECT_FALSE(none);
    EXPECT_NE(detected, -89);
    ursa::IString* text = nullptr;
    busy->DetectMedium(0, &detected, &text);
    CPtr<ursa::IString> keep(text);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->GetText()), script.busyReason);
}

TEST(DriveMedium, FactsSessionsAndSpeeds) {
    SScript script;
    script.facts.state = EDiscState::Appendable;
    script.facts.profile = 0x41;
    script.facts.capacityBlocks = 12219392;
    script.facts.freeBytes = 2048 * int64_t(10000000);
    script.facts.manufacturer = "VERBAT";
    script.facts.mediaId = "IMe";
    script.facts.sessions = {{{0, 1000, false}}, {{12000, 500, false}, {13000, 20, false}}};
    script.facts.writeSpeeds = {17984, 8992, 35968, 8992, 0};
    auto drive = fakeDrive(script);
    CPtr<ursa::IMediumObject> medium(drive->DetectMedium(0, nullptr, nullptr));
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->GetDiscType(), 14);
    EXPECT_EQ(medium->GetCapacityBytes(), int64_t(12219392) * 2048);
    EXPECT_EQ(medium->GetFreeBlocks(), 10000000);
    EXPECT_FALSE(medium->IsBlank());
    CPtr<ursa::IString> maker(medium->GetManufacturerId());
    EXPECT_EQ(std::string(maker->GetText()), "VERBAT");
    CPtr<ursa::IMediumInformation> info(medium->GetDiscInformation());
    EXPECT_TRUE(info->IsAppendable());
    EXPECT_TRUE(info->IsMultisession());
    EXPECT_EQ(info->GetSessionCount(), 2);
    int64_t start = 0, length = 0;
    int32_t tracks = 0;
    ASSERT_TRUE(info->GetSession(1, &start, &length, &tracks));
    EXPECT_EQ(start, 12000);
    EXPECT_EQ(length, 1020);
    EXPECT_EQ(tracks, 2);
    EXPECT_FALSE(info->GetSession(2, &start, &length, &tracks));
    EXPECT_EQ(info->GetTrackCount(), 3);

    CPtr<ursa::IEnum> speeds(info->EnumerateWriteSpeeds());
    std::vector<int32_t> kbs;
    std::vector<double> x;
    while (speeds->HasMore()) {
        CPtr<ursa::IWriteSpeedDescriptor> speed(static_cast<ursa::IWriteSpeedDescriptor*>(speeds->Next(146)));
        ASSERT_TRUE(speed);
        EXPECT_EQ(speed->GetDiscType(), 14);
        kbs.push_back(speed->GetSpeedKBs());
        x.push_back(speed->GetSpeedFactor());
    }
    EXPECT_EQ(kbs, (std::vector<int32_t>{8992, 17984, 35968}));
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    EXPECT_DOUBLE_EQ(x[2], 8.0);
}

TEST(DriveSpeeds, UnitsAndChoice) {
    EXPECT_EQ(speedUnitOf(1), 176);
    EXPECT_EQ(speedUnitOf(2), 176);
    EXPECT_EQ(speedUnitOf(6), 1385);
    EXPECT_EQ(speedUnitOf(18), 1385);
    EXPECT_EQ(speedUnitOf(14), 4496);
    EXPECT_DOUBLE_EQ(xSpeedOf(1, 7040), 40.0);
    EXPECT_DOUBLE_EQ(xSpeedOf(6, 22160), 16.0);
    EXPECT_DOUBLE_EQ(xSpeedOf(16, 0), 0.0);
    const auto ascending = sortedSpeeds({11080, 2770, 5540, 2770});
    EXPECT_EQ(ascending, (std::vector<int32_t>{2770, 5540, 11080}));
    EXPECT_EQ(chosenSpeed(ascending, 0), 11080);
    EXPECT_EQ(chosenSpeed(ascending, 6000), 5540);
    EXPECT_EQ(chosenSpeed(ascending, 100), 2770);
    EXPECT_EQ(chosenSpeed({}, 0), 0);
}

TEST(DriveErase, RefusalsQuickFlagAndMessages) {
    SScript script;
    script.facts.state = EDiscState::Full;
    // DVD+R cannot be erased: refused without opening the drive for it.
    script.facts.profile = 0x1B;
    script.facts.erasable = false;
    auto drive = fakeDrive(script);
    CPtr<CMessages> messages(new CMessages());
    EXPECT_FALSE(drive->Erase(messages.get(), true));
    EXPECT_EQ(script.erases, 0);
    EXPECT_EQ(messages->ids, (std::vector<int32_t>{-63}));
    EXPECT_EQ(lastError(), -63);

    script.facts.profile = 0x0A;
    script.facts.erasable = true;
    drive->ClearDiscCache();
    messages->ids.clear();
    EXPECT_TRUE(drive->Erase(messages.get(), true));
    EXPECT_TRUE(script.lastQuick);
    EXPECT_EQ(messages->ids, (std::vector<int32_t>{78, 71}));
    EXPECT_TRUE(drive->Erase(messages.get(), false));
    EXPECT_FALSE(script.lastQuick);

    script.eraseWorks = false;
    messages->ids.clear();
    EXPECT_FALSE(drive->Erase(messages.get(), false));
    EXPECT_EQ(messages->ids, (std::vector<int32_t>{78, -63}));
}

TEST(DriveTray, RecordsOfTheTray) {
    SScript script;
    auto drive = fakeDrive(script);
    uint8_t capability[8];
    uint8_t status[12];
    ASSERT_TRUE(drive->GetTrayCapability(capability));
    EXPECT_EQ(capability[0], 1);
    ASSERT_TRUE(drive->GetTrayStatus(status));
    EXPECT_EQ(status[4], 1);
    EXPECT_TRUE(drive->Eject());
    EXPECT_TRUE(drive->Lock(1));
}

// The libburn backend on stdio: pseudo-drives over files, checked against xorriso.
CPtr<ursa::IDrive> stdioDrive(const std::string& file) {
    SDriveIdentity identity;
    identity.vendor = "VELMORA";
    identity.product = "File Drive";
    identity.revision = "1.0";
    identity.path = "stdio:" + file;
    return CPtr<ursa::IDrive>(createDrive(burnBackend(), identity));
}

void writeRandom(const std::string& path, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(StdioDrive, BlankThenASessionAsXorrisoWroteIt) {
    if (!ursa_test::haveTool("xorriso"))
        GTEST_SKIP() << "xorriso is not installed";
    ursa_test::TempFolder folder;
    const std::string image = folder.path("disc.img");
    std::ofstream(image).close();
    auto drive = stdioDrive(image);
    uint8_t record[375];
    ASSERT_TRUE(drive->GetDriveInfo(record));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 94)), "stdio:" + image);

    int32_t code = -1;
    uint8_t wait[16];
    EXPECT_EQ(drive->WaitForMedium(wait, 0), ursa::eMediumPresent);
    CPtr<ursa::IMediumObject> blank(drive->DetectMedium(0, &code, nullptr));
    ASSERT_TRUE(blank) << code;
    EXPECT_EQ(blank->GetDiscType(), 8);
    EXPECT_TRUE(blank->IsBlank());
    EXPECT_GT(blank->GetFreeBlocks(), 0);
    EXPECT_EQ(drive->GetDiscType(), 8);
    uint8_t capabilities[70];
    ASSERT_TRUE(drive->GetWriteCapabilities(8, capabilities));
    EXPECT_EQ(capabilities[21], 1);
    // Files have no tray.
    uint8_t tray[12];
    EXPECT_FALSE(drive->GetTrayStatus(tray));
    EXPECT_FALSE(drive->Eject());

    writeRandom(folder.path("src/a.bin"), 300000);
    ASSERT_EQ(ursa_test::runTool({"xorriso", "-md5", "on", "-outdev", "stdio:" + image, "-map", folder.path("src"), "/",
                                  "-commit"})
                  .status,
              0);
    drive->ClearDiscCache();
    CPtr<ursa::IMediumObject> written(drive->DetectMedium(0, &code, nullptr));
    ASSERT_TRUE(written) << code;
    EXPECT_FALSE(written->IsBlank());
    CPtr<ursa::IMediumInformation> info(written->GetDiscInformation());
    EXPECT_TRUE(info->IsAppendable());
    // As xorriso's table of contents has it: one session at block 32.
    ASSERT_EQ(info->GetSessionCount(), 1);
    int64_t start = 0, length = 0;
    ASSERT_TRUE(info->GetSession(0, &start, &length, nullptr));
    EXPECT_EQ(start, 32);
    const auto toc = ursa_test::runTool({"xorriso", "-indev", "stdio:" + image, "-toc"}, true);
    const size_t at = toc.output.find("ISO session");
    ASSERT_NE(at, std::string::npos) << toc.output;
    int index = 0;
    long long tocStart = 0, tocLength = 0;
    ASSERT_EQ(std::sscanf(toc.output.c_str() + at, "ISO session : %d , %lld , %llds", &index, &tocStart, &tocLength), 3);
    EXPECT_EQ(tocStart, start);
    EXPECT_EQ(tocLength, length);

    // The session xorriso wrote starts at block 32 and carries its checksum tag.
    std::string reason;
    auto handle = burnBackend()->grab("stdio:" + image, &reason);
    ASSERT_TRUE(handle) << reason;
    int64_t bad = -1;
    EXPECT_EQ(verifySession(*handle, 32, 100000, &bad), 1);
    handle.reset();
    {
        std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(40 * 2048 + 17);
        const char byte = static_cast<char>(file.get());
        file.seekp(40 * 2048 + 17);
        file.put(static_cast<char>(byte ^ 0x40));
    }
    handle = burnBackend()->grab("stdio:" + image, &reason);
    ASSERT_TRUE(handle) << reason;
    EXPECT_EQ(verifySession(*handle, 32, 100000, &bad), -1);
}

TEST(StdioDrive, AFileThatCannotBeADriveIsReportedWithItsReason) {
    ursa_test::TempFolder folder;
    auto drive = stdioDrive(folder.path("missing/dir/disc.img"));
    int32_t code = 0;
    ursa::IString* text = nullptr;
    CPtr<ursa::IMediumObject> medium(drive->DetectMedium(0, &code, &text));
    CPtr<ursa::IString> keep(text);
    EXPECT_FALSE(medium);
    EXPECT_NE(code, 0);
    ASSERT_TRUE(text);
    EXPECT_FALSE(std::string(text->GetText()).empty());
}

TEST(StdioDrive, QuickEraseLeavesAFileBlankForXorriso) {
    if (!ursa_test::haveTool("xorriso"))
        GTEST_SKIP() << "xorriso is not installed";
    ursa_test::TempFolder folder;
    const std::string image = folder.path("disc.img");
    writeRandom(folder.path("src/a.bin"), 100000);
    ASSERT_EQ(ursa_test::runTool({"xorriso", "-outdev", "stdio:" + image, "-map", folder.path("src"), "/", "-commit"})
                  .status,
              0);
    auto drive = stdioDrive(image);
    CPtr<CMessages> messages(new CMessages());
    ASSERT_TRUE(drive->Erase(messages.get(), true));
    EXPECT_EQ(messages->ids, (std::vector<int32_t>{78, 71}));
    CPtr<ursa::IMediumObject> medium(drive->DetectMedium(0, nullptr, nullptr));
    ASSERT_TRUE(medium);
    EXPECT_TRUE(medium->IsBlank());
    const auto toc = ursa_test::runTool({"xorriso", "-outdev", "stdio:" + image, "-toc"}, true);
    EXPECT_NE(toc.output.find("is blank"), std::string::npos) << toc.output;
}

// A data project of a folder's files, written by the engine's writer onto a drive.
bool writeFolderToDrive(const std::string& folder, ursa::IRecorder* drive, int64_t mode, bool simulate,
                        CMessages* feedback, ursa::ISessionedDiscImageWriter** keepWriter = nullptr,
                        bool alwaysFormat = false) {
    CPtr<ursa::IDataProject> project(createDataProject());
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    CPtr<ursa::IString> kind(CEngineString::fromUtf8("Joliet"));
    data->AddKind(kind.get());
    CPtr<ursa::IProjectFolderNode> root(data->GetRootNode());
    CPtr<ursa::IPopulateDirectory> populator(createPopulateDirectory());
    CPtr<ursa::IString> source(CEngineString::fromUtf8(folder + "/*.*"));
    EXPECT_EQ(populator->PopulateFromFolder(source.get(), reinterpret_cast<ursa::IDirectory*>(root.get()), 0, nullptr,
                                            nullptr, false),
              ursa::ePopulateDone);
    CPtr<ursa::IInterface> made(globalCreatorFactory()->CreateCreator(project.get(), nullptr));
    CPtr<ursa::IDiscImageCreator> creator = made.query<ursa::IDiscImageCreator>(78);
    CPtr<ursa::ISessionedDiscImageWriter> writer(createWriter());
    CPtr<ursa::IOptions> options(createOptions());
    options->SetValue(ursa::eOptionWriteMode, mode);
    options->SetValue(ursa::eOptionSimulate, simulate);
    options->SetValue(ursa::eOptionAlwaysFormat, alwaysFormat);
    writer->SetCreator(creator.get());
    writer->SetRecorder(drive, 1);
    writer->SetOptions(options.get());
    const bool good = writer->Write(feedback);
    if (keepWriter)
        *keepWriter = writer.detach();
    return good;
}

int sessionsXorrisoSees(const std::string& image) {
    const auto toc = ursa_test::runTool({"xorriso", "-indev", "stdio:" + image, "-toc"}, true);
    int sessions = 0;
    for (size_t at = toc.output.find("ISO session"); at != std::string::npos; at = toc.output.find("ISO session", at + 1))
        ++sessions;
    return sessions;
}

TEST(StdioDrive, TheWriterWritesSessionsOntoADriveAndVerifiesThem) {
    if (!ursa_test::haveTool("xorriso"))
        GTEST_SKIP() << "xorriso is not installed";
    CPtr<ursa::IManager> manager(getManager());
    ursa_test::TempFolder folder;
    const std::string image = folder.path("disc.img");
    std::ofstream(image).close();
    writeRandom(folder.path("one/first.bin"), 200000);
    writeRandom(folder.path("two/second.bin"), 50000);
    auto drive = stdioDrive(image);

    // A simulation leaves the medium blank.
    CPtr<CMessages> feedback(new CMessages());
    ASSERT_TRUE(writeFolderToDrive(folder.path("one"), drive.get(), 0, true, feedback.get()));
    CPtr<ursa::IMediumObject> medium(drive->DetectMedium(0, nullptr, nullptr));
    ASSERT_TRUE(medium);
    EXPECT_TRUE(medium->IsBlank());

    ursa::ISessionedDiscImageWriter* raw = nullptr;
    feedback->ids.clear();
    ASSERT_TRUE(writeFolderToDrive(folder.path("one"), drive.get(), 0, false, feedback.get(), &raw, true));
    CPtr<ursa::ISessionedDiscImageWriter> writer(raw);
    EXPECT_EQ(feedback->ids, (std::vector<int32_t>{73, 74, 37, 51, 65, 40, 66, 41, 38}));
    EXPECT_TRUE(writer->VerifyMedium(feedback.get()));
    EXPECT_EQ(sessionsXorrisoSees(image), 1);
    medium = CPtr<ursa::IMediumObject>(drive->DetectMedium(0, nullptr, nullptr));
    ASSERT_TRUE(medium);
    CPtr<ursa::IMediumInformation> info(medium->GetDiscInformation());
    EXPECT_TRUE(info->IsAppendable());
    EXPECT_EQ(info->GetSessionCount(), 1);

    // The disc stays open: a second session follows the first. Option 17 formats only a
    // blank medium.
    feedback->ids.clear();
    ASSERT_TRUE(writeFolderToDrive(folder.path("two"), drive.get(), 1, false, feedback.get(), nullptr, true));
    EXPECT_EQ(feedback->ids.front(), 37);
    EXPECT_EQ(sessionsXorrisoSees(image), 2);
    medium = CPtr<ursa::IMediumObject>(drive->DetectMedium(0, nullptr, nullptr));
    info = CPtr<ursa::IMediumInformation>(medium->GetDiscInformation());
    EXPECT_EQ(info->GetSessionCount(), 2);
    int64_t start = 0;
    ASSERT_TRUE(info->GetSession(1, &start, nullptr, nullptr));
    EXPECT_GT(start, 32);
}

TEST(StdioDrive, WritingWithoutAMediumFailsWithNoDisc) {
    CPtr<ursa::IManager> manager(getManager());
    ursa_test::TempFolder folder;
    writeRandom(folder.path("one/first.bin"), 1000);
    auto drive = stdioDrive(folder.path("missing/disc.img"));
    CPtr<CMessages> feedback(new CMessages());
    EXPECT_FALSE(writeFolderToDrive(folder.path("one"), drive.get(), 0, false, feedback.get()));
    EXPECT_EQ(feedback->ids, std::vector<int32_t>{-89});
}

TEST(StdioDrive, ACancelledWriteEndsWith56AndLeavesTheDriveUsable) {
    CPtr<ursa::IManager> manager(getManager());
    ursa_test::TempFolder folder;
    const std::string image = folder.path("disc.img");
    std::ofstream(image).close();
    writeRandom(folder.path("big/large.bin"), 48u << 20);
    auto drive = stdioDrive(image);
    CPtr<CMessages> feedback(new CMessages());
    // The first query comes before any block is written; the second one mid-write.
    feedback->abortFromQuery = 2;
    EXPECT_FALSE(writeFolderToDrive(folder.path("big"), drive.get(), 0, false, feedback.get()));
    ASSERT_FALSE(feedback->ids.empty());
    EXPECT_EQ(feedback->ids.back(), -56);
    EXPECT_EQ(std::count(feedback->ids.begin(), feedback->ids.end(), 66), 1);
    EXPECT_EQ(lastError(), -56);
    // The session was not activated: the medium is still blank and takes a new write.
    CPtr<ursa::IMediumObject> medium(drive->DetectMedium(0, nullptr, nullptr));
    ASSERT_TRUE(medium);
    EXPECT_TRUE(medium->IsBlank());
    writeRandom(folder.path("small/small.bin"), 1000);
    CPtr<CMessages> again(new CMessages());
    EXPECT_TRUE(writeFolderToDrive(folder.path("small"), drive.get(), 0, false, again.get()));
}

TEST(DriveScan, DrivesThatCannotBeOpenedAreListedWithTheReason) {
    namespace fs = std::filesystem;
    ursa_test::TempFolder folder;
    const fs::path block = folder.path("block");
    const fs::path devices = folder.path("dev");
    fs::create_directories(devices);
    fs::create_directories(folder.path("scsi/3:0:1:0"));
    fs::create_directories(block / "sr1");
    fs::create_directories(block / "sda");
    fs::create_directory_symlink(folder.path("scsi/3:0:1:0"), block / "sr1" / "device");
    std::ofstream(folder.path("scsi/3:0:1:0/vendor")) << "HL-DT-SX\n";
    std::ofstream(folder.path("scsi/3:0:1:0/model")) << "BD-RE  WH16NS60 \n";
    std::ofstream(folder.path("scsi/3:0:1:0/rev")) << "1.02\n";
    const auto drives = scanSysfs(block.string(), devices.string());
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].vendor, "HL-DT-SX");
    EXPECT_EQ(drives[0].product, "BD-RE  WH16NS60");
    EXPECT_EQ(drives[0].revision, "1.02");
    EXPECT_EQ(drives[0].path, devices.string() + "/sr1");
    EXPECT_EQ(drives[0].host, 3);
    EXPECT_EQ(drives[0].target, 1);
    EXPECT_EQ(drives[0].lun, 0);
    // Its node does not exist here.
    EXPECT_EQ(drives[0].reason, "The drive is not present.");

    auto drive = CPtr<ursa::IDrive>(createDrive(burnBackend(), drives[0]));
    CPtr<ursa::IString> reason(drive->GetUnusableReason());
    ASSERT_TRUE(reason);
    CPtr<ursa::IString> information(drive->GetInformationText());
    EXPECT_NE(std::string(information->GetText()).find("not present"), std::string::npos);
}

} // namespace
