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

namespace orix2 {

namespace {

constexpr uint32_t kBlock = 2048;

// libcdio reports damaged sheets on stderr; the caller learns of them from the result.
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
    if (extension == ".cue" || extension == ".bin") {
        static std::once_flag quiet;
        std::call_once(quiet, [] { cdio_log_set_handler(quietLog); });
        source->m_cdio = extension == ".cue" ? cdio_open_cue(path.c_str()) : cdio_open_bincue(path.c_str());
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
    source->m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source->m_fd < 0) {
        error = errno == EACCES ? ORIX_ERROR_READ_INPUT : ORIX_ERROR_NOT_FOUND;
        return nullptr;
    }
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
