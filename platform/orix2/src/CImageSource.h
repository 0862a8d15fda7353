#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _CdIo CdIo_t;

namespace orix2 {

// One track of an image as the table of contents gives it; positions in 2352-byte
// frames (for a plain ISO image: 2048-byte blocks) from the start of the disc.
struct STrack {
    int32_t number = 1;
    bool audio = false;
    int32_t start = 0;
    int32_t blocks = 0;
    int32_t pregap = 0;
};

// A disc image file: a plain ISO image (one data track of 2048-byte blocks) or a CUE sheet
// with its BIN files, read through libcdio. Reads are serialised, so one source may serve
// several threads.
class CImageSource {
public:
    ~CImageSource();
    CImageSource(const CImageSource&) = delete;
    CImageSource& operator=(const CImageSource&) = delete;

    // None when the file cannot be opened or is no image; `error` gets the library's code.
    static std::shared_ptr<CImageSource> open(const std::string& path, int32_t& error);

    const std::string& getPath() const { return m_path; }
    const std::vector<STrack>& getTracks() const { return m_tracks; }
    // The index of the track with that number, or -1.
    int32_t findTrack(int32_t number) const;
    // The image's size in bytes on disk.
    int64_t getFileSize() const { return m_fileSize; }
    // The file of a plain image (also one named by a sheet); empty for frames read by libcdio.
    const std::string& getPlainFile() const { return m_plainFile; }
    // Opened from a CUE sheet (or its BIN), which may hold audio or data without a volume.
    bool isCueSheet() const { return m_sheet; }

    // `count` blocks of 2048 user bytes from `block` on, counted from the start of the data
    // track; false outside the track or when the image cannot be read.
    bool readBlocks(size_t track, uint32_t block, uint32_t count, uint8_t* buffer);

private:
    CImageSource() = default;
    static std::shared_ptr<CImageSource> openPlain(const std::shared_ptr<CImageSource>& source,
                                                   const std::string& file, int32_t& error);

    std::string m_path;
    std::vector<STrack> m_tracks;
    int64_t m_fileSize = 0;
    bool m_sheet = false;
    std::string m_plainFile;
    int m_fd = -1;
    CdIo_t* m_cdio = nullptr;
    std::mutex m_mutex;
};

} // namespace orix2
