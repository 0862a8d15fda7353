#include "CDataTree.h"
#include "CImageSource.h"
#include "Object.h"

#include <cdio/udf.h>

#include <set>
#include <utility>

namespace orix2 {

namespace {

constexpr uint64_t kBlock = 2048;

struct SWalk {
    udf_t* udf = nullptr;
    uint64_t imageBytes = 0;
    uint32_t partitionStart = 0;
    int64_t entries = 0;
    std::set<std::pair<uint16_t, uint32_t>> folders;
    bool broken = false;
};

// The name as the file identifier descriptor records it (OSTA compressed Unicode: 8-bit
// code points or UTF-16 big-endian), which libudf itself cuts to 8 bits.
std::u16string nameOf(udf_dirent_t* dirent) {
    const udf_fileid_desc_t* fid = dirent->fid;
    if (!fid || fid->i_file_id < 1)
        return std::u16string();
    const uint32_t implementation = uint32_t(fid->u.i_imp_use);
    // The descriptor lies in one block of the folder that libudf read.
    if (38 + implementation + fid->i_file_id > kBlock)
        return std::u16string();
    const uint8_t* id = fid->u.imp_use.data + implementation;
    std::u16string name;
    if (id[0] == 8) {
        for (uint32_t i = 1; i < fid->i_file_id; ++i)
            name.push_back(char16_t(id[i]));
    } else if (id[0] == 16) {
        for (uint32_t i = 1; i + 1 < fid->i_file_id; i += 2)
            name.push_back(char16_t((id[i] << 8) | id[i + 1]));
    }
    return name;
}

void copyEntry(udf_dirent_t* dirent, SEntry& entry) {
    entry.name = nameOf(dirent);
    entry.accessed = timeFromUnix(int64_t(udf_get_access_time(dirent)));
    entry.modified = timeFromUnix(int64_t(udf_get_modification_time(dirent)));
    entry.created = timeFromUnix(int64_t(udf_get_attribute_time(dirent)));
}

// Walks the folder's entries; `dirent` is consumed (libudf frees it at the end of the walk).
void walkFolder(udf_dirent_t* dirent, SEntry& folder, int32_t depth, SWalk& walk) {
    while (udf_readdir(dirent)) {
        // Folders list their parent first.
        if (dirent->fid && (dirent->fid->file_characteristics & UDF_FILE_PARENT))
            continue;
        if (++walk.entries > kMaxTreeEntries || depth >= kMaxTreeDepth) {
            walk.broken = true;
            udf_dirent_free(dirent);
            return;
        }
        auto entry = std::make_unique<SEntry>();
        copyEntry(dirent, *entry);
        const uint64_t length = udf_get_file_length(dirent);
        if (udf_is_dir(dirent)) {
            entry->folder = true;
            // A folder is read once, and only when its records fit in the image.
            const auto key = dirent->fid ? std::make_pair(uint16_t(dirent->fid->icb.loc.partitionReferenceNum),
                                                          uint32_t(dirent->fid->icb.loc.lba))
                                         : std::make_pair(uint16_t(0xFFFF), uint32_t(0));
            if (!dirent->fid || length > walk.imageBytes || !walk.folders.insert(key).second) {
                walk.broken = true;
                udf_dirent_free(dirent);
                return;
            }
            udf_dirent_t* children = udf_opendir(dirent);
            if (children)
                walkFolder(children, *entry, depth + 1, walk);
            if (walk.broken) {
                udf_dirent_free(dirent);
                return;
            }
        } else {
            entry->size = int64_t(length);
            // Data in one extent can be read; anything else (embedded, fragmented) has no
            // source rather than a wrong one.
            uint32_t start = 0;
            uint32_t end = 0;
            if (length == 0) {
                entry->extents.clear();
            } else if (udf_get_lba(&dirent->fe, &start, &end) && end >= start &&
                       (uint64_t(end) - start + 1) * kBlock >= length) {
                entry->extents.push_back(SExtent{walk.partitionStart + start, length});
            } else {
                entry->readable = false;
            }
        }
        folder.children.push_back(std::move(entry));
    }
}

} // namespace

std::shared_ptr<CDataTree> readUdfTree(const std::shared_ptr<CImageSource>& source, size_t track, int32_t& error) {
    // libudf reads plain image files only.
    const std::string file = source->getPlainFile();
    if (file.empty() || track != 0) {
        error = ORIX_ERROR_INCOMPATIBLE_FILE_SYSTEM;
        return nullptr;
    }
    udf_t* udf = udf_open(file.c_str());
    if (!udf) {
        error = ORIX_ERROR_BROKEN_FILE_SYSTEM;
        return nullptr;
    }
    udf_dirent_t* root = udf_get_root(udf, true, 0);
    if (!root) {
        udf_close(udf);
        error = ORIX_ERROR_BROKEN_FILE_SYSTEM;
        return nullptr;
    }
    auto tree = std::make_shared<CDataTree>();
    tree->root.folder = true;
    copyEntry(root, tree->root);
    tree->root.name.clear();
    SWalk walk;
    walk.udf = udf;
    walk.imageBytes = uint64_t(source->getTracks()[track].blocks) * kBlock;
    walk.partitionStart = root->i_part_start;
    walkFolder(root, tree->root, 0, walk);
    char title[64] = {};
    if (udf_get_logical_volume_id(udf, title, sizeof(title)) <= 0 || !title[0])
        udf_get_volume_id(udf, title, sizeof(title));
    udf_close(udf);
    if (walk.broken) {
        error = ORIX_ERROR_BROKEN_FILE_SYSTEM;
        return nullptr;
    }
    tree->title = utf16FromUTF8(title);
    while (!tree->title.empty() && tree->title.back() == u' ')
        tree->title.pop_back();
    tree->imagePath = source->getPath();
    tree->trackNumber = source->getTracks()[track].number;
    tree->source = source;
    return tree;
}

} // namespace orix2
