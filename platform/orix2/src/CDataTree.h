#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orix2 {

class CImageSource;

// A run of 2048-byte blocks holding file data, counted from the start of the data track,
// and the bytes of the file in it.
struct SExtent {
    uint32_t block = 0;
    uint64_t size = 0;
};

// A file or folder of a data component. Times are in 10-ns units since 1900-01-01 UTC.
struct SEntry {
    std::u16string name;
    bool folder = false;
    int64_t size = 0;
    int64_t accessed = 0;
    int64_t modified = 0;
    int64_t created = 0;
    std::vector<SExtent> extents;
    // False for a file whose data lies where the library cannot read it: it has no source.
    bool readable = true;
    std::vector<std::unique_ptr<SEntry>> children;
};

// The file tree of a disc's data component, read once when the disc is opened.
struct CDataTree {
    SEntry root;
    std::u16string title;
    std::string imagePath;
    int32_t trackNumber = 1;
    std::shared_ptr<CImageSource> source;
};

// Bounds of a tree read from outside data.
constexpr int32_t kMaxTreeDepth = 128;
constexpr int64_t kMaxTreeEntries = 4000000;

// Seconds since 1970 as the library's time value.
int64_t timeFromUnix(int64_t seconds);

// What the volume descriptors of a data track tell.
struct SVolumeInfo {
    bool iso9660 = false;
    bool joliet = false;
    bool udf = false;
    std::u16string title;
    // Where the track's first block lies in the addresses the volume uses.
    uint32_t base = 0;
    // The root directory records of the primary and the Joliet descriptor.
    uint8_t primaryRoot[34] = {};
    uint8_t jolietRoot[34] = {};
};

SVolumeInfo scanVolumeDescriptors(CImageSource& source, size_t track);

// The tree of the ISO 9660 volume through libisofs: Joliet names first, then Rock Ridge,
// then ISO 9660 names without their version. None and `error` set when it cannot be read.
std::shared_ptr<CDataTree> readIsoTree(const std::shared_ptr<CImageSource>& source, size_t track,
                                       const SVolumeInfo& volume, int32_t& error);

// The tree of a UDF volume through libudf, for images without ISO 9660.
std::shared_ptr<CDataTree> readUdfTree(const std::shared_ptr<CImageSource>& source, size_t track,
                                       int32_t& error);

// The URI under which a data stream reads the extents of an entry; empty without extents.
std::u16string extentUri(const CDataTree& tree, const SEntry& entry);

// The parts of such a URI; false for any other text.
struct SExtentUri {
    std::string imagePath;
    int32_t trackNumber = 0;
    std::vector<SExtent> extents;
};
bool parseExtentUri(const std::string& uri, SExtentUri& result);

} // namespace orix2
