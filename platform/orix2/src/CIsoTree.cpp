#include "CDataTree.h"
#include "CImageSource.h"
#include "Object.h"

#include <libisofs/libisofs.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <algorithm>

namespace orix2 {

namespace {

constexpr uint32_t kBlock = 2048;
// Descriptors follow block 16 until the terminator; real discs have a handful.
constexpr uint32_t kMaxDescriptors = 64;

std::u16string trimmed(std::u16string text) {
    while (!text.empty() && (text.back() == u' ' || text.back() == 0))
        text.pop_back();
    return text;
}

std::u16string asciiField(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(data[i] < 0x80 ? char16_t(data[i]) : u'\uFFFD');
    return trimmed(text);
}

std::u16string ucs2Field(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(char16_t((data[i] << 8) | data[i + 1]));
    return trimmed(text);
}

uint32_t littleEndian32(const uint8_t* data) {
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

// libisofs reads its blocks through this source from the data track of the image.
struct SReadContext {
    std::shared_ptr<CImageSource> source;
    size_t track = 0;
    uint32_t base = 0;
};

int sourceOpen(IsoDataSource*) {
    return ISO_SUCCESS;
}

int sourceClose(IsoDataSource*) {
    return ISO_SUCCESS;
}

int sourceRead(IsoDataSource* source, uint32_t lba, uint8_t* buffer) {
    auto* context = static_cast<SReadContext*>(source->data);
    if (lba < context->base || !context->source->readBlocks(context->track, lba - context->base, 1, buffer))
        return int(ISO_DATA_SOURCE_FAILURE);
    return ISO_SUCCESS;
}

void sourceFree(IsoDataSource* source) {
    delete static_cast<SReadContext*>(source->data);
}

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        iso_init();
        // Damaged images are reported through the results, not on stderr.
        char never[] = "NEVER";
        char prefix[] = "orix2";
        iso_set_msgs_severities(never, never, prefix);
        // Every text that meets Linux is UTF-8, whatever the locale.
        char utf8[] = "UTF-8";
        iso_set_local_charset(utf8, 0);
    });
}

struct SCopyState {
    uint32_t base = 0;
    int64_t entries = 0;
    bool tooLarge = false;
};

void copyNode(IsoNode* node, SEntry& entry) {
    entry.name = utf16FromUTF8(iso_node_get_name(node) ? iso_node_get_name(node) : "");
    entry.accessed = timeFromUnix(int64_t(iso_node_get_atime(node)));
    entry.modified = timeFromUnix(int64_t(iso_node_get_mtime(node)));
    entry.created = timeFromUnix(int64_t(iso_node_get_ctime(node)));
}

// Copies the children of a libisofs folder; bounded in depth and count.
void copyFolder(IsoDir* dir, SEntry& folder, int32_t depth, SCopyState& state) {
    if (depth >= kMaxTreeDepth) {
        state.tooLarge = true;
        return;
    }
    IsoDirIter* iterator = nullptr;
    if (iso_dir_get_children(dir, &iterator) != 1)
        return;
    IsoNode* node = nullptr;
    while (iso_dir_iter_next(iterator, &node) == 1) {
        if (++state.entries > kMaxTreeEntries) {
            state.tooLarge = true;
            break;
        }
        const IsoNodeType type = iso_node_get_type(node);
        if (type != LIBISO_DIR && type != LIBISO_FILE)
            continue;
        auto entry = std::make_unique<SEntry>();
        copyNode(node, *entry);
        if (type == LIBISO_DIR) {
            entry->folder = true;
            copyFolder(reinterpret_cast<IsoDir*>(node), *entry, depth + 1, state);
        } else {
            IsoFile* file = reinterpret_cast<IsoFile*>(node);
            entry->size = int64_t(iso_file_get_size(file));
            int count = 0;
            struct iso_file_section* sections = nullptr;
            if (iso_file_get_old_image_sections(file, &count, &sections, 0) == 1 && sections) {
                for (int i = 0; i < count; ++i) {
                    if (sections[i].block >= state.base)
                        entry->extents.push_back(SExtent{sections[i].block - state.base, sections[i].size});
                }
                free(sections);
            }
        }
        folder.children.push_back(std::move(entry));
        if (state.tooLarge)
            break;
    }
    iso_dir_iter_free(iterator);
}

// libisofs follows directory records wherever they point; a folder that contains itself or
// an ancestor would keep it busy for ever. The trees are walked here first: every folder's
// extent must lie inside the track, be reached once, and sit at a bounded depth.
bool checkDirectoryTree(CImageSource& source, size_t track, uint32_t base, const uint8_t* rootRecord) {
    const uint32_t trackBlocks = uint32_t(source.getTracks()[track].blocks);
    struct SFolder {
        uint32_t extent;
        uint32_t size;
        int32_t depth;
    };
    std::vector<SFolder> pending{{littleEndian32(rootRecord + 2), littleEndian32(rootRecord + 10), 0}};
    std::set<uint32_t> seen;
    int64_t records = 0;
    uint8_t block[kBlock];
    while (!pending.empty()) {
        const SFolder folder = pending.back();
        pending.pop_back();
        if (folder.depth > kMaxTreeDepth || folder.extent < base || !seen.insert(folder.extent).second)
            return false;
        const uint32_t first = folder.extent - base;
        const uint32_t blocks = uint32_t((uint64_t(folder.size) + kBlock - 1) / kBlock);
        if (first >= trackBlocks || blocks > trackBlocks - first)
            return false;
        for (uint32_t b = 0; b < blocks; ++b) {
            if (!source.readBlocks(track, first + b, 1, block))
                return false;
            const uint32_t used = std::min<uint32_t>(kBlock, folder.size - b * kBlock);
            for (uint32_t offset = 0; offset < used;) {
                const uint8_t length = block[offset];
                if (length == 0)
                    break;
                if (length < 34 || offset + length > kBlock || 33u + block[offset + 32] > length)
                    return false;
                if (++records > kMaxTreeEntries)
                    return false;
                const uint8_t* record = block + offset;
                const bool self = record[32] == 1 && (record[33] == 0 || record[33] == 1);
                if ((record[25] & 2) && !self)
                    pending.push_back({littleEndian32(record + 2), littleEndian32(record + 10), folder.depth + 1});
                offset += length;
            }
        }
    }
    return true;
}

} // namespace

SVolumeInfo scanVolumeDescriptors(CImageSource& source, size_t track) {
    SVolumeInfo info;
    std::u16string primaryTitle;
    std::u16string jolietTitle;
    uint8_t block[kBlock];
    for (uint32_t i = 0; i < kMaxDescriptors; ++i) {
        if (!source.readBlocks(track, 16 + i, 1, block))
            break;
        if (std::memcmp(block + 1, "CD001", 5) == 0) {
            const uint8_t type = block[0];
            if (type == 255)
                break;
            if (type == 1 && !info.iso9660) {
                info.iso9660 = true;
                std::memcpy(info.primaryRoot, block + 156, sizeof(info.primaryRoot));
                primaryTitle = asciiField(block + 40, 32);
                const uint32_t root = littleEndian32(block + 156 + 2);
                const STrack& where = source.getTracks()[track];
                // A volume of a later session counts its blocks from the start of the disc.
                if (where.start > 0 && root >= uint32_t(where.start) && root >= uint32_t(where.blocks) &&
                    root - uint32_t(where.start) < uint32_t(where.blocks))
                    info.base = uint32_t(where.start);
            } else if (type == 2 && block[88] == '%' && block[89] == '/' &&
                       (block[90] == '@' || block[90] == 'C' || block[90] == 'E')) {
                info.joliet = true;
                std::memcpy(info.jolietRoot, block + 156, sizeof(info.jolietRoot));
                jolietTitle = ucs2Field(block + 40, 32);
            }
        } else if (std::memcmp(block + 1, "NSR02", 5) == 0 || std::memcmp(block + 1, "NSR03", 5) == 0) {
            info.udf = true;
        } else if (std::memcmp(block + 1, "BEA01", 5) != 0 && std::memcmp(block + 1, "TEA01", 5) != 0 &&
                   std::memcmp(block + 1, "BOOT2", 5) != 0 && std::memcmp(block + 1, "CDW02", 5) != 0) {
            break;
        }
    }
    info.title = info.joliet && !jolietTitle.empty() ? jolietTitle : primaryTitle;
    return info;
}

std::shared_ptr<CDataTree> readIsoTree(const std::shared_ptr<CImageSource>& source, size_t track,
                                       const SVolumeInfo& volume, int32_t& error) {
    if (!checkDirectoryTree(*source, track, volume.base, volume.primaryRoot) ||
        (volume.joliet && !checkDirectoryTree(*source, track, volume.base, volume.jolietRoot))) {
        error = ORIX_ERROR_BROKEN_FILE_SYSTEM;
        return nullptr;
    }
    initLibrary();
    IsoReadOpts* options = nullptr;
    if (iso_read_opts_new(&options, 0) != ISO_SUCCESS) {
        error = ORIX_ERROR_OUT_OF_MEMORY;
        return nullptr;
    }
    iso_read_opts_set_preferjoliet(options, 1);
    iso_read_opts_set_ecma119_map(options, 1);
    iso_read_opts_set_no_md5(options, 1);
    iso_read_opts_set_no_aaip(options, 1);
    iso_read_opts_set_no_iso1999(options, 1);
    iso_read_opts_set_input_charset(options, "UTF-8");
    iso_read_opts_set_start_block(options, volume.base);

    auto* dataSource = static_cast<IsoDataSource*>(calloc(1, sizeof(IsoDataSource)));
    dataSource->version = 0;
    dataSource->refcount = 1;
    dataSource->open = sourceOpen;
    dataSource->close = sourceClose;
    dataSource->read_block = sourceRead;
    dataSource->free_data = sourceFree;
    dataSource->data = new SReadContext{source, track, volume.base};

    IsoImage* image = nullptr;
    std::shared_ptr<CDataTree> tree;
    if (iso_image_new("orix2", &image) == ISO_SUCCESS) {
        if (iso_image_import(image, dataSource, options, nullptr) >= 0) {
            tree = std::make_shared<CDataTree>();
            tree->root.folder = true;
            SCopyState state;
            state.base = volume.base;
            IsoDir* root = iso_image_get_root(image);
            copyNode(reinterpret_cast<IsoNode*>(root), tree->root);
            tree->root.name.clear();
            copyFolder(root, tree->root, 0, state);
            if (state.tooLarge) {
                tree.reset();
                error = ORIX_ERROR_BROKEN_FILE_SYSTEM;
            }
        } else {
            error = ORIX_ERROR_BROKEN_FILE_SYSTEM;
        }
        iso_image_unref(image);
    } else {
        error = ORIX_ERROR_OUT_OF_MEMORY;
    }
    iso_data_source_unref(dataSource);
    iso_read_opts_free(options);
    if (!tree)
        return nullptr;
    tree->title = volume.title;
    tree->imagePath = source->getPath();
    tree->trackNumber = source->getTracks()[track].number;
    tree->source = source;
    return tree;
}

} // namespace orix2
