// The drive backend over libburn. Real drives are found through sysfs (so a drive that
// cannot be opened is still listed, with the reason) and opened through libburn; "stdio:"
// addresses are libburn's pseudo-drives over files.

#include "CDrives.h"
#include "CImageBuilder.h"
#include "CIsoburnView.h"

#include <libburn/libburn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/cdrom.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ursa::engine {

namespace {

namespace fs = std::filesystem;
using namespace burn;

// libburn's own drive list must not be touched by two threads at once.
std::recursive_mutex g_burnMutex;

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return text.substr(start);
}

std::string readLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return trimmed(line);
}

std::string reasonOfErrno(int error) {
    switch (error) {
    case EBUSY:
        return "The drive is in use by another program.";
    case EACCES:
    case EPERM:
        return "No permission to use the drive (the user needs read and write access, e.g. the group cdrom).";
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return "The drive is not present.";
    default:
        return std::string("The drive cannot be opened: ") + std::strerror(error);
    }
}

// Why a device node cannot be used, or empty.
std::string probeNode(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return reasonOfErrno(errno);
    ::close(fd);
    return {};
}

class CBurnHandle final : public IDriveHandle {
public:
    CBurnHandle(void* infos, burn_drive* drive, bool stdio) : m_infos(infos), m_drive(drive), m_stdio(stdio) {}
    ~CBurnHandle() override {
        std::lock_guard lock(g_burnMutex);
        isoburnview::release(m_drive, m_infos, m_ejectOnRelease);
    }

    std::vector<int> profiles() override {
        int count = 0;
        int list[64] = {};
        char current[64] = {};
        std::vector<int> result;
        if (burn_drive_get_all_profiles(m_drive, &count, list, current) == 1)
            result.assign(list, list + std::clamp(count, 0, 64));
        if (m_stdio)
            result.push_back(kStdioProfile);
        return result;
    }

    SMediumFacts medium(int* detectError) override {
        SMediumFacts facts;
        *detectError = 0;
        const auto status = static_cast<burn_disc_status>(isoburnview::status(m_drive));
        switch (status) {
        case BURN_DISC_EMPTY:
            facts.state = EDiscState::None;
            return facts;
        case BURN_DISC_UNREADY:
        case BURN_DISC_UNGRABBED:
            facts.state = EDiscState::NotReady;
            return facts;
        case BURN_DISC_BLANK:
            facts.state = EDiscState::Blank;
            break;
        case BURN_DISC_APPENDABLE:
            facts.state = EDiscState::Appendable;
            break;
        case BURN_DISC_FULL:
            facts.state = EDiscState::Full;
            break;
        default:
            facts.state = EDiscState::Unsuitable;
            break;
        }
        int profile = 0;
        char name[80] = "";
        burn_disc_get_profile(m_drive, &profile, name);
        // A pseudo-drive over a file plays an overwritable DVD+RW.
        facts.profile = m_stdio || profile == 0xffff ? kStdioProfile : profile;
        facts.erasable = isoburnview::erasable(m_drive);
        facts.freeBytes = isoburnview::availableSpace(m_drive);
        int start = 0, end = 0;
        if (burn_drive_get_start_end_lba(m_drive, &start, &end, 0) == 1 && end > start)
            facts.capacityBlocks = end - start + 1;
        if (facts.capacityBlocks <= 0) {
            int lba = 0, nwa = 0;
            burn_disc_track_lba_nwa(m_drive, nullptr, 0, &lba, &nwa);
            facts.capacityBlocks = facts.freeBytes / 2048 + std::max(0, nwa);
        }
        char *product = nullptr, *code1 = nullptr, *code2 = nullptr, *book = nullptr;
        if (!m_stdio && burn_disc_get_media_id(m_drive, &product, &code1, &code2, &book, 0) == 1) {
            facts.manufacturer = code1 ? code1 : "";
            facts.mediaId = product ? product : code2 ? code2 : "";
            // M-Disc media carry their maker's code in the media id.
            facts.mdisc = facts.mediaId.find("MILLEN") != std::string::npos ||
                          facts.manufacturer.find("MILLEN") != std::string::npos;
        }
        free(product);
        free(code1);
        free(code2);
        free(book);
        facts.sessions = isoburnview::sessions(m_drive);
        if (m_stdio)
            for (auto& session : facts.sessions)
                for (auto& track : session)
                    track.audio = false;
        burn_speed_descriptor* speeds = nullptr;
        if (burn_drive_get_speedlist(m_drive, &speeds) > 0) {
            for (burn_speed_descriptor* s = speeds; s; s = s->next)
                if (s->write_speed > 0)
                    facts.writeSpeeds.push_back(s->write_speed);
            burn_drive_free_speedlist(&speeds);
        }
        return facts;
    }

    bool erase(bool quick) override {
        if (!isoburnview::erasable(m_drive))
            return false;
        isoburnview::erase(m_drive, quick);
        return waitIdle();
    }
    bool format() override {
        // A file needs no format.
        if (m_stdio)
            return true;
        burn_disc_format(m_drive, 0, 0);
        return waitIdle();
    }
    bool read(int64_t lba, uint8_t* buffer, int64_t bytes) override {
        off_t count = 0;
        return burn_read_data(m_drive, static_cast<off_t>(lba) * 2048, reinterpret_cast<char*>(buffer), bytes, &count,
                              2 | 8) == 1 &&
               count == bytes;
    }
    bool eject() override {
        if (m_stdio)
            return false;
        m_ejectOnRelease = true;
        return true;
    }
    bool load() override { return !m_stdio && ioctlOnNode(CDROMCLOSETRAY, 0); }
    bool lock(bool on) override { return !m_stdio && ioctlOnNode(CDROM_LOCKDOOR, on ? 1 : 0); }
    bool trayOpen(bool* open) override {
        if (m_stdio)
            return false;
        const int status = ioctlResult(CDROM_DRIVE_STATUS, CDSL_CURRENT);
        if (status < 0)
            return false;
        *open = status == CDS_TRAY_OPEN;
        return true;
    }

    static constexpr int kStdioProfile = 0x1A;

private:
    bool waitIdle() {
        burn_progress progress {};
        while (burn_drive_get_status(m_drive, &progress) != BURN_DRIVE_IDLE)
            usleep(50000);
        return burn_drive_wrote_well(m_drive) == 1;
    }
    int ioctlResult(unsigned long request, long argument) {
        char address[BURN_DRIVE_ADR_LEN] = "";
        if (burn_drive_d_get_adr(m_drive, address) <= 0)
            return -1;
        const int fd = ::open(address, O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return -1;
        const int result = ::ioctl(fd, request, argument);
        ::close(fd);
        return result;
    }
    bool ioctlOnNode(unsigned long request, long argument) { return ioctlResult(request, argument) >= 0; }

    void* m_infos;
    burn_drive* m_drive;
    bool m_stdio;
    bool m_ejectOnRelease = false;
};

class CBurnBackend final : public IDriveBackend {
public:
    std::vector<SDriveIdentity> scan(bool extended) override {
        std::vector<SDriveIdentity> drives = scanSysfs("/sys/block", "/dev");
        if (extended)
            addLibburnDrives(drives);
        std::sort(drives.begin(), drives.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
        return drives;
    }

    std::unique_ptr<IDriveHandle> grab(const std::string& path, std::string* reason) override {
        initIsoLibraries();
        std::lock_guard lock(g_burnMutex);
        const bool stdio = path.rfind("stdio:", 0) == 0;
        void* infos = nullptr;
        if (void* drive = isoburnview::grab(path, &infos))
            return std::make_unique<CBurnHandle>(infos, static_cast<burn_drive*>(drive), stdio);
        if (reason) {
            if (stdio) {
                *reason = "The file cannot be used as a drive.";
            } else {
                // libburn opens drives exclusively: a second opener sees EBUSY.
                const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_EXCL);
                *reason = fd < 0 ? reasonOfErrno(errno) : "The drive does not answer.";
                if (fd >= 0)
                    ::close(fd);
            }
        }
        return nullptr;
    }

private:
    // What libburn's full scan finds beyond the sr nodes (drives reached only through sg).
    static void addLibburnDrives(std::vector<SDriveIdentity>& drives) {
        initIsoLibraries();
        std::lock_guard lock(g_burnMutex);
        burn_drive_info* infos = nullptr;
        unsigned int count = 0;
        while (burn_drive_scan(&infos, &count) == 0)
            usleep(100000);
        for (unsigned int i = 0; infos && i < count; ++i) {
            char address[BURN_DRIVE_ADR_LEN] = "";
            if (burn_drive_get_adr(&infos[i], address) <= 0)
                continue;
            const std::string path = address;
            if (std::any_of(drives.begin(), drives.end(), [&](const auto& d) { return d.path == path; }))
                continue;
            SDriveIdentity identity;
            identity.vendor = trimmed(infos[i].vendor);
            identity.product = trimmed(infos[i].product);
            identity.revision = trimmed(infos[i].revision);
            identity.path = path;
            int bus = -1, host = -1, channel = -1, target = -1, lun = -1;
            if (burn_drive_obtain_scsi_adr(address, &bus, &host, &channel, &target, &lun) == 1) {
                identity.host = host;
                identity.target = target;
                identity.lun = lun;
            }
            drives.push_back(identity);
        }
        if (infos)
            burn_drive_info_free(infos);
    }
};

} // namespace

std::vector<SDriveIdentity> scanSysfs(const std::string& blockFolder, const std::string& deviceFolder) {
    std::vector<SDriveIdentity> drives;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(blockFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("sr", 0) != 0)
            continue;
        SDriveIdentity identity;
        const fs::path device = entry.path() / "device";
        identity.vendor = readLine(device / "vendor");
        identity.product = readLine(device / "model");
        identity.revision = readLine(device / "rev");
        identity.path = deviceFolder + "/" + name;
        // The SCSI address is the device link's name: host:channel:target:lun.
        const std::string address = fs::read_symlink(device, error).filename().string();
        int host = -1, channel = -1, target = -1, lun = -1;
        if (std::sscanf(address.c_str(), "%d:%d:%d:%d", &host, &channel, &target, &lun) == 4) {
            identity.host = host;
            identity.target = target;
            identity.lun = lun;
        }
        // A drive that cannot be opened is listed all the same, with the reason.
        identity.reason = probeNode(identity.path);
        drives.push_back(identity);
    }
    std::sort(drives.begin(), drives.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return drives;
}

std::shared_ptr<IDriveBackend> burnBackend() {
    static std::shared_ptr<IDriveBackend> backend = std::make_shared<CBurnBackend>();
    return backend;
}

} // namespace ursa::engine
