#pragma once

// Real drives: the backend seam over libburn, the mapping of what a drive answers onto
// the engine's records, and the drive objects the manager lists.

#include "ursa/IDrive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ursa::engine {

// A drive as the scan found it.
struct SDriveIdentity {
    std::string vendor;
    std::string product;
    std::string revision;
    // The device node ("/dev/sr0") or "stdio:FILE".
    std::string path;
    int host = -1;
    int target = -1;
    int lun = -1;
    // Empty when the drive can be opened; else why not (busy, permission).
    std::string reason;
};

enum class EDiscState { None, NotReady, Blank, Appendable, Full, Unsuitable };

struct STrackFacts {
    int64_t start = 0;
    int64_t length = 0;
    bool audio = false;
};

struct SMediumFacts {
    EDiscState state = EDiscState::None;
    // The current MMC profile; 0 none.
    int profile = 0;
    bool erasable = false;
    int64_t freeBytes = 0;
    int64_t capacityBlocks = 0;
    std::string manufacturer;
    std::string mediaId;
    bool mdisc = false;
    // Tracks per session.
    std::vector<std::vector<STrackFacts>> sessions;
    // Write speeds in KB/s as the drive gives them.
    std::vector<int32_t> writeSpeeds;
};

// One grabbed drive; released when destroyed.
class IDriveHandle {
public:
    virtual ~IDriveHandle() = default;
    // The profiles the drive supports.
    virtual std::vector<int> profiles() = 0;
    // `detectError`: 850 gap, 851 track, other codes of the drive; 0 none.
    virtual SMediumFacts medium(int* detectError) = 0;
    virtual bool erase(bool quick) = 0;
    virtual bool format() = 0;
    // Reads `bytes` from block `lba`; false on a read error.
    virtual bool read(int64_t lba, uint8_t* buffer, int64_t bytes) = 0;
    virtual bool eject() = 0;
    virtual bool load() = 0;
    virtual bool lock(bool on) = 0;
    // False when the drive cannot tell.
    virtual bool trayOpen(bool* open) = 0;
};

// Where drives come from: libburn, or a scripted fake in tests.
class IDriveBackend {
public:
    virtual ~IDriveBackend() = default;
    // `extended`: also the nodes the default scan leaves out (SCSI generic).
    virtual std::vector<SDriveIdentity> scan(bool extended) = 0;
    // Null with `reason` when the drive cannot be opened.
    virtual std::unique_ptr<IDriveHandle> grab(const std::string& path, std::string* reason) = 0;
};

// The optical drives sysfs lists (sr nodes under `blockFolder`), their nodes in
// `deviceFolder`; a node that cannot be opened keeps its reason.
std::vector<SDriveIdentity> scanSysfs(const std::string& blockFolder, const std::string& deviceFolder);

// The libburn backend.
std::shared_ptr<IDriveBackend> burnBackend();

// Mapping of drive answers.
int32_t discTypeOfProfile(int profile);
// The write and read capability records of a disc type for a drive's profile list.
void fillWriteCapabilities(const std::vector<int>& profiles, int32_t discType, uint8_t* record);
void fillReadCapabilities(const std::vector<int>& profiles, int32_t discType, uint8_t* record);
void fillDeviceInfo(const SDriveIdentity& identity, uint8_t* record);
// The x unit of a disc type's family in KB/s: 176 CD, 1385 DVD and HD DVD, 4496 BD.
int32_t speedUnitOf(int32_t discType);
double xSpeedOf(int32_t discType, int32_t kbs);
// Speeds ascending without repeats; option 14 = 0 picks the last.
std::vector<int32_t> sortedSpeeds(std::vector<int32_t> speeds);
int32_t chosenSpeed(const std::vector<int32_t>& ascending, int64_t option);

// A drive object over a backend; referenced.
IDrive* createDrive(std::shared_ptr<IDriveBackend> backend, const SDriveIdentity& identity);
// The drives of a scan, real ones only, referenced by the list.
std::vector<IDrive*> scanDrives(const std::shared_ptr<IDriveBackend>& backend, bool extended);
// The manager's drive list, scanned once (again when the search switch changes); the
// caller gets its own references.
std::vector<CPtr<IDrive>> engineDrives(bool extended);
void setDriveBackendForTests(std::shared_ptr<IDriveBackend> backend);

// The device address of a real drive, empty for other recorders.
std::string addressOfDrive(IRecorder* recorder);

// The MD5 check of a written session: reads from `start` until the session's checksum tag
// and compares; 1 good, 0 no tag found, -1 mismatch or read error (`badBlock` set).
int verifySession(IDriveHandle& drive, int64_t start, int64_t maxBlocks, int64_t* badBlock);

} // namespace ursa::engine
