#include "CImageSource.h"

#include "orix2/orix2.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/read.h>
#include <cdio/track.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace orix2 {

namespace {

constexpr uint32_t kBlock = 2048;

// libcdio and libudf report damaged images on stderr; the caller learns of them from the
// result.
void quietLog(cdio_log_level_t, const char*) {}

std::string lowerExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return extension;
}

bool readFully(int fd, uint8_t* buffer, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t done = pread(fd, buffer, size, offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        buffer += done;
        size -= size_t(done);
        offset += done;
    }
    return true;
}

// What the tests of a CUE sheet need before libcdio reads it: its files, resolved under the
// sheet's folder, and its track modes.
struct SSheet {
    std::vector<std::string> files;
    std::vector<std::string> modes;
    // The sheet with every FILE name made absolute.
    std::string text;
};

// Sheets are small; a large file is no sheet.
bool readSheet(const std::string& path, std::string& text) {
    constexpr size_t kMaxSheet = 1 << 20;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[8192];
    ssize_t done = 0;
    while ((done = read(fd, buffer, sizeof(buffer))) > 0 && text.size() <= kMaxSheet)
        text.append(buffer, size_t(done));
    close(fd);
    return done == 0 && text.size() <= kMaxSheet && text.find('\0') == std::string::npos;
}

std::string realPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string result = resolved;
    free(resolved);
    return result;
}

// A FILE name of a sheet names a file beside the sheet or below its folder; absolute names,
// ".." and links leading out are refused.
std::string resolveSheetFile(const std::string& folder, const std::string& name) {
    if (name.empty() || name[0] == '/')
        return std::string();
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return std::string();
        start = end + 1;
    }
    const std::string base = realPath(folder);
    const std::string target = realPath(folder + "/" + name);
    if (base.empty() || target.empty() || target.compare(0, base.size() + 1, base + "/") != 0)
        return std::string();
    return target;
}

bool scanSheet(const std::string& cue, SSheet& sheet) {
    std::string text;
    if (!readSheet(cue, text))
        return false;
    const size_t slash = cue.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : cue.substr(0, slash);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t word = line.find_first_not_of(" \t");
        const auto keyword = [&](const char* name) {
            const size_t length = strlen(name);
            return word != std::string::npos && line.size() > word + length &&
                   strncasecmp(line.c_str() + word, name, length) == 0 &&
                   (line[word + length] == ' ' || line[word + length] == '\t');
        };
        if (keyword("FILE")) {
            const size_t nameStart = line.find_first_not_of(" \t", word + 4);
            if (nameStart == std::string::npos)
                return false;
            std::string name;
            size_t rest;
            if (line[nameStart] == '"') {
                const size_t close = line.find('"', nameStart + 1);
                if (close == std::string::npos)
                    return false;
                name = line.substr(nameStart + 1, close - nameStart - 1);
                rest = close + 1;
            } else {
                rest = line.find_first_of(" \t", nameStart);
                if (rest == std::string::npos)
                    return false;
                name = line.substr(nameStart, rest - nameStart);
            }
            const std::string file = resolveSheetFile(folder, name);
            if (file.empty() || file.find('"') != std::string::npos)
                return false;
            sheet.files.push_back(file);
            line = "FILE \"" + file + "\"" + line.substr(rest);
        } else if (keyword("TRACK")) {
            const size_t number = line.find_first_not_of(" \t", word + 5);
            const size_t gap = number == std::string::npos ? number : line.find_first_of(" \t", number);
            const size_t mode = gap == std::string::npos ? gap : line.find_first_not_of(" \t", gap);
            if (mode == std::string::npos)
                return false;
            std::string name = line.substr(mode, line.find_first_of(" \t", mode) - mode);
            for (char& c : name)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            sheet.modes.push_back(name);
        }
        sheet.text += line + "\n";
    }
    return !sheet.files.empty() && !sheet.modes.empty();
}

// libcdio insists on a BIN named like the sheet before it reads the sheet's FILE lines;
// where there is none it gets a copy of the sheet in a private folder beside a link of that
// name to the first file.
class CSheetCopy {
public:
    ~CSheetCopy() {
        if (!m_folder.empty()) {
            unlink((m_folder + "/image.cue").c_str());
            unlink((m_folder + "/image.bin").c_str());
            rmdir(m_folder.c_str());
        }
    }

    // The sheet to give libcdio; empty when no copy could be made.
    std::string prepare(const std::string& cue, const SSheet& sheet) {
        const size_t dot = cue.rfind('.');
        struct stat status {};
        if (stat((cue.substr(0, dot) + ".bin").c_str(), &status) == 0)
            return cue;
        const char* temporary = getenv("TMPDIR");
        std::string pattern = std::string(temporary && *temporary == '/' ? temporary : "/tmp") + "/orix2-cue.XXXXXX";
        if (!mkdtemp(pattern.data()))
            return std::string();
        m_folder = pattern;
        const std::string copy = m_folder + "/image.cue";
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return std::string();
        const bool written = write(fd, sheet.text.data(), sheet.text.size()) == ssize_t(sheet.text.size());
        close(fd);
        if (!written || symlink(sheet.files[0].c_str(), (m_folder + "/image.bin").c_str()) != 0)
            return std::string();
        return copy;
    }

private:
    std::string m_folder;
};

} // namespace

CImageSource::~CImageSource() {
    if (m_fd >= 0)
        close(m_fd);
    if (m_cdio)
        cdio_destroy(m_cdio);
}

std::shared_ptr<CImageSource> CImageSource::open(const std::string& path, int32_t& error) {
    std::shared_ptr<CImageSource> source(new CImageSource());
    source->m_path = path;
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        error = ORIX_ERROR_NOT_FOUND;
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = ORIX_ERROR_NOT_A_FILE;
        return nullptr;
    }
    source->m_fileSize = status.st_size;
    const std::string extension = lowerExtension(path);
    if (extension == ".vlmdisc") {
        error = ORIX_ERROR_UNSUPPORTED_FORMAT;
        return nullptr;
    }
    static std::once_flag quiet;
    std::call_once(quiet, [] { cdio_log_set_handler(quietLog); });
    if (extension == ".cue" || extension == ".bin") {
        source->m_sheet = true;
        SSheet sheet;
        std::string cue = path;
        if (extension == ".bin")
            cue = path.substr(0, path.size() - 4) + ".cue";
        if (!scanSheet(cue, sheet)) {
            error = ORIX_ERROR_UNSUPPORTED_FORMAT;
            return nullptr;
        }
        // libcdio reads every sector as a 2352-byte frame; a sheet of one 2048-byte track
        // names a plain image, other sheets with such tracks are not read.
        const bool cooked = std::any_of(sheet.modes.begin(), sheet.modes.end(), [](const std::string& mode) {
            return mode.size() > 5 && mode.compare(mode.size() - 5, 5, "/2048") == 0;
        });
        if (cooked) {
            if (sheet.modes.size() != 1 || sheet.files.size() != 1) {
                error = ORIX_ERROR_UNSUPPORTED_FORMAT;
                return nullptr;
            }
            return openPlain(source, sheet.files[0], error);
        }
        CSheetCopy copy;
        const std::string opened = copy.prepare(cue, sheet);
        source->m_cdio = opened.empty() ? nullptr : cdio_open_cue(opened.c_str());
        if (!source->m_cdio) {
            error = ORIX_ERROR_UNSUPPORTED_FORMAT;
            return nullptr;
        }
        const track_t first = cdio_get_first_track_num(source->m_cdio);
        const track_t count = cdio_get_num_tracks(source->m_cdio);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0 || count > 99) {
            error = ORIX_ERROR_UNSUPPORTED_FORMAT;
            return nullptr;
        }
        for (track_t i = 0; i < count; ++i) {
            const track_t number = track_t(first + i);
            STrack track;
            track.number = number;
            const track_format_t format = cdio_get_track_format(source->m_cdio, number);
            if (format == TRACK_FORMAT_ERROR) {
                error = ORIX_ERROR_UNSUPPORTED_FORMAT;
                return nullptr;
            }
            track.audio = format == TRACK_FORMAT_AUDIO;
            const lsn_t start = cdio_get_track_lsn(source->m_cdio, number);
            const unsigned int blocks = cdio_get_track_sec_count(source->m_cdio, number);
            if (start == CDIO_INVALID_LSN || start < 0 || blocks > uint32_t(INT32_MAX) - uint32_t(start)) {
                error = ORIX_ERROR_UNSUPPORTED_FORMAT;
                return nullptr;
            }
            track.start = start;
            track.blocks = int32_t(blocks);
            const lsn_t pregap = cdio_get_track_pregap_lsn(source->m_cdio, number);
            track.pregap = pregap != CDIO_INVALID_LSN && pregap >= 0 && pregap < start ? start - pregap : 0;
            source->m_tracks.push_back(track);
        }
        return source;
    }
    // Anything else is taken as a plain image of 2048-byte blocks; whether it holds a file
    // system is for the disc to find out.
    return openPlain(source, path, error);
}

std::shared_ptr<CImageSource> CImageSource::openPlain(const std::shared_ptr<CImageSource>& source,
                                                      const std::string& file, int32_t& error) {
    source->m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (source->m_fd < 0 || fstat(source->m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = errno == EACCES ? ORIX_ERROR_READ_INPUT : ORIX_ERROR_NOT_FOUND;
        return nullptr;
    }
    source->m_fileSize = status.st_size;
    source->m_plainFile = file;
    STrack track;
    track.blocks = int32_t(std::min<int64_t>(status.st_size / kBlock, INT32_MAX));
    source->m_tracks.push_back(track);
    return source;
}

int32_t CImageSource::findTrack(int32_t number) const {
    for (size_t i = 0; i < m_tracks.size(); ++i)
        if (m_tracks[i].number == number)
            return int32_t(i);
    return -1;
}

bool CImageSource::readBlocks(size_t track, uint32_t block, uint32_t count, uint8_t* buffer) {
    if (track >= m_tracks.size() || m_tracks[track].audio)
        return false;
    const STrack& info = m_tracks[track];
    if (block >= uint32_t(info.blocks) || count > uint32_t(info.blocks) - block)
        return false;
    if (count == 0)
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0)
        return readFully(m_fd, buffer, size_t(count) * kBlock, off_t(block) * kBlock);
    return cdio_read_data_sectors(m_cdio, buffer, lsn_t(info.start + int32_t(block)), kBlock, count) ==
           DRIVER_OP_SUCCESS;
}

} // namespace orix2
