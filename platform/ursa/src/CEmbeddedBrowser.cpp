#include "CEmbeddedBrowser.h"

#include "CImageBuilder.h"
#include "CStreams.h"

#include <libisofs/libisofs.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace ursa::engine {

namespace {

constexpr int64_t kSeconds1601To1970 = 11644473600;

void initLibisofs() {
    initIsoLibraries();
}

struct SSourceData {
    int fd;
    uint64_t offset;
};

int sourceOpen(IsoDataSource*) {
    return 1;
}

int sourceClose(IsoDataSource*) {
    return 1;
}

int sourceReadBlock(IsoDataSource* source, uint32_t lba, uint8_t* buffer) {
    auto* data = static_cast<SSourceData*>(source->data);
    size_t done = 0;
    while (done < 2048) {
        const ssize_t got =
            pread(data->fd, buffer + done, 2048 - done, static_cast<off_t>(data->offset + uint64_t(lba) * 2048 + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return ISO_DATA_SOURCE_FAILURE;
        done += static_cast<size_t>(got);
    }
    return 1;
}

// libisofs frees the struct itself after free_data.
void sourceFree(IsoDataSource* source) {
    auto* data = static_cast<SSourceData*>(source->data);
    ::close(data->fd);
    delete data;
    source->data = nullptr;
}

// One imported file-system tree; every libisofs call on it holds its lock.
class CIsoImage {
public:
    CIsoImage(IsoImage* image, SEmbeddedUri base) : m_image(image), m_base(std::move(base)) {}
    ~CIsoImage() { iso_image_unref(m_image); }
    CIsoImage(const CIsoImage&) = delete;
    CIsoImage& operator=(const CIsoImage&) = delete;

    IsoImage* image() const { return m_image; }
    const SEmbeddedUri& base() const { return m_base; }
    std::mutex& mutex() { return m_mutex; }

    // The node at a path inside the tree ("" = root), referenced, or null. Holds the lock.
    IsoNode* find(const std::string& path) {
        std::string inner = "/" + path;
        while (inner.size() > 1 && inner.back() == '/')
            inner.pop_back();
        IsoNode* node = nullptr;
        if (iso_tree_path_to_node(m_image, inner.c_str(), &node) != 1 || !node)
            return nullptr;
        iso_node_ref(node);
        return node;
    }

private:
    IsoImage* m_image;
    SEmbeddedUri m_base;
    std::mutex m_mutex;
};

using PImage = std::shared_ptr<CIsoImage>;

// The tree of a source at an offset, shared while anybody holds it. Null when the source
// is no local file, holds no ISO 9660 file system there, or lacks the Joliet tree asked for.
PImage importImage(const SEmbeddedUri& uri) {
    initLibisofs();
    static std::mutex cacheMutex;
    static std::map<std::tuple<std::string, uint64_t, bool>, std::weak_ptr<CIsoImage>> cache;
    const auto key = std::make_tuple(uri.sourceUri, uri.offset, uri.joliet);
    std::lock_guard lock(cacheMutex);
    if (auto found = cache.find(key); found != cache.end()) {
        if (PImage image = found->second.lock())
            return image;
        cache.erase(found);
    }
    const auto path = localPathOfFileUri(uri.sourceUri);
    if (!path)
        return nullptr;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto* source = static_cast<IsoDataSource*>(calloc(1, sizeof(IsoDataSource)));
    if (!source) {
        ::close(fd);
        return nullptr;
    }
    source->refcount = 1;
    source->open = sourceOpen;
    source->close = sourceClose;
    source->read_block = sourceReadBlock;
    source->free_data = sourceFree;
    source->data = new SSourceData{fd, uri.offset};

    IsoImage* image = nullptr;
    IsoReadOpts* options = nullptr;
    IsoReadImageFeatures* features = nullptr;
    PImage result;
    if (iso_image_new("", &image) == 1 && iso_read_opts_new(&options, 0) == 1) {
        iso_read_opts_set_no_rockridge(options, 1);
        iso_read_opts_set_no_iso1999(options, 1);
        iso_read_opts_set_no_aaip(options, 1);
        iso_read_opts_set_no_md5(options, 1);
        iso_read_opts_keep_import_src(options, 1);
        if (uri.joliet)
            iso_read_opts_set_preferjoliet(options, 1);
        else
            iso_read_opts_set_no_joliet(options, 1);
        if (iso_image_import(image, source, options, &features) == 1 &&
            (!uri.joliet || iso_read_image_features_has_joliet(features))) {
            SEmbeddedUri base = uri;
            base.path.clear();
            result = std::make_shared<CIsoImage>(image, std::move(base));
            image = nullptr;
        }
    }
    if (features)
        iso_read_image_features_destroy(features);
    if (options)
        iso_read_opts_free(options);
    if (image)
        iso_image_unref(image);
    // The image keeps its own reference to the source.
    iso_data_source_unref(source);
    if (result)
        cache[key] = result;
    return result;
}

std::string childPath(const std::string& parent, const char* name, bool folder) {
    std::string path = parent;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name ? name : "";
    if (folder)
        path += '/';
    return path;
}

class CEntryNode final : public CThreadSafeInterface_Impl<IEntryNode, 0> {
public:
    // Takes over the node reference.
    CEntryNode(PImage image, IsoNode* node, std::string path)
        : m_image(std::move(image)), m_node(node), m_path(std::move(path)) {}
    ~CEntryNode() override {
        std::lock_guard lock(m_image->mutex());
        iso_node_unref(m_node);
    }

    IString* GetName() override {
        std::lock_guard lock(m_image->mutex());
        if (m_path.empty()) {
            const char* volume = iso_image_get_volume_id(m_image->image());
            return CEngineString::fromUtf8(volume ? volume : "", -1);
        }
        return CEngineString::fromUtf8(iso_node_get_name(m_node), -1);
    }
    int64_t GetSize() override {
        std::lock_guard lock(m_image->mutex());
        return iso_node_get_type(m_node) == LIBISO_FILE ? iso_file_get_size(reinterpret_cast<IsoFile*>(m_node)) : 0;
    }
    bool GetTime(EngineTime* out, int32_t kind) override {
        if (!out)
            return false;
        std::lock_guard lock(m_image->mutex());
        const time_t seconds = kind == eTimeLastAccess ? iso_node_get_atime(m_node)
                               : kind == eTimeCreation ? iso_node_get_ctime(m_node)
                                                       : iso_node_get_mtime(m_node);
        *out = engineTimeOf(seconds, 0);
        return true;
    }
    bool IsFolder() override {
        std::lock_guard lock(m_image->mutex());
        return iso_node_get_type(m_node) == LIBISO_DIR;
    }
    IString* GetUri() override {
        SEmbeddedUri uri = m_image->base();
        uri.path = m_path;
        return CEngineString::fromUtf8(composeEmbeddedUri(uri));
    }
    IInterface* GetFilesystemObject() override {
        if (IsFolder())
            return nullptr;
        SEmbeddedUri uri = m_image->base();
        uri.path = m_path;
        return static_cast<IReadStreamLocator*>(new CDataSource(composeEmbeddedUri(uri)));
    }

private:
    PImage m_image;
    IsoNode* m_node;
    std::string m_path;
};

class CEntryLister final : public CThreadSafeInterface_Impl<IEntryLister, 0> {
public:
    // Takes over the folder reference.
    CEntryLister(PImage image, IsoNode* folder, std::string path)
        : m_image(std::move(image)), m_folder(folder), m_path(std::move(path)) {}
    ~CEntryLister() override {
        End();
        std::lock_guard lock(m_image->mutex());
        iso_node_unref(m_folder);
    }

    bool Start() override {
        End();
        std::lock_guard lock(m_image->mutex());
        IsoDirIter* iterator = nullptr;
        if (iso_dir_get_children(reinterpret_cast<IsoDir*>(m_folder), &iterator) != 1)
            return false;
        IsoNode* child = nullptr;
        while (iso_dir_iter_next(iterator, &child) == 1) {
            iso_node_ref(child);
            m_children.push_back(child);
        }
        iso_dir_iter_free(iterator);
        m_position = -1;
        return true;
    }
    bool Next() override {
        if (m_position + 1 >= static_cast<int64_t>(m_children.size())) {
            m_position = static_cast<int64_t>(m_children.size());
            return false;
        }
        ++m_position;
        return true;
    }
    bool IsFolder() override {
        IsoNode* node = current();
        std::lock_guard lock(m_image->mutex());
        return node && iso_node_get_type(node) == LIBISO_DIR;
    }
    IEntryNode* GetEntryNode() override {
        IsoNode* node = current();
        if (!node)
            return nullptr;
        const bool folder = IsFolder();
        std::lock_guard lock(m_image->mutex());
        iso_node_ref(node);
        return new CEntryNode(m_image, node, childPath(m_path, iso_node_get_name(node), folder));
    }
    IEntryLister* GetSubLister() override {
        IsoNode* node = current();
        if (!node || !IsFolder())
            return nullptr;
        std::lock_guard lock(m_image->mutex());
        iso_node_ref(node);
        return new CEntryLister(m_image, node, childPath(m_path, iso_node_get_name(node), true));
    }
    void End() override {
        std::lock_guard lock(m_image->mutex());
        for (IsoNode* child : m_children)
            iso_node_unref(child);
        m_children.clear();
        m_position = -1;
    }

private:
    IsoNode* current() const {
        return m_position >= 0 && m_position < static_cast<int64_t>(m_children.size()) ? m_children[m_position]
                                                                                      : nullptr;
    }

    PImage m_image;
    IsoNode* m_folder;
    std::string m_path;
    std::vector<IsoNode*> m_children;
    int64_t m_position = -1;
};

class CEmbeddedBrowser final : public CThreadSafeInterface_Impl<IEmbeddedBrowser, 91> {
public:
    IEntryLister* OpenLister(IString* searchUri) override {
        std::string text = textOf(searchUri);
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, "*.*") == 0)
            text.erase(text.size() - 3);
        auto parts = parseEmbeddedUri(text);
        if (!parts)
            return nullptr;
        PImage image = importImage(*parts);
        if (!image)
            return nullptr;
        std::lock_guard lock(image->mutex());
        IsoNode* node = image->find(parts->path);
        if (!node)
            return nullptr;
        if (iso_node_get_type(node) != LIBISO_DIR) {
            iso_node_unref(node);
            return nullptr;
        }
        return new CEntryLister(image, node, parts->path);
    }
    IEntryNode* OpenNode(IString* baseUri) override {
        auto parts = parseEmbeddedUri(textOf(baseUri));
        if (!parts)
            return nullptr;
        PImage image = importImage(*parts);
        if (!image)
            return nullptr;
        std::lock_guard lock(image->mutex());
        IsoNode* node = image->find(parts->path);
        return node ? new CEntryNode(image, node, parts->path) : nullptr;
    }
};

// The bytes of a file inside an image; libisofs streams only go forward, so going back
// opens the stream again.
class CEmbeddedFileStream final : public CReadStreamBase {
public:
    CEmbeddedFileStream(PImage image, IsoStream* stream, uint64_t size)
        : CReadStreamBase(size), m_image(std::move(image)), m_stream(stream) {}
    ~CEmbeddedFileStream() override {
        std::lock_guard lock(m_image->mutex());
        if (m_open)
            iso_stream_close(m_stream);
        iso_stream_unref(m_stream);
    }

protected:
    int64_t readAt(uint64_t position, void* buffer, uint32_t count) override {
        std::lock_guard lock(m_image->mutex());
        if (m_open && position < m_streamPosition) {
            iso_stream_close(m_stream);
            m_open = false;
        }
        if (!m_open) {
            if (iso_stream_open(m_stream) != 1)
                return -1;
            m_open = true;
            m_streamPosition = 0;
        }
        char scratch[65536];
        while (m_streamPosition < position) {
            const auto step = static_cast<size_t>(std::min<uint64_t>(sizeof scratch, position - m_streamPosition));
            const int got = iso_stream_read(m_stream, scratch, step);
            if (got <= 0)
                return -1;
            m_streamPosition += static_cast<uint64_t>(got);
        }
        const int got = iso_stream_read(m_stream, buffer, count);
        if (got <= 0)
            return -1;
        m_streamPosition += static_cast<uint64_t>(got);
        return got;
    }

private:
    PImage m_image;
    IsoStream* m_stream;
    bool m_open = false;
    uint64_t m_streamPosition = 0;
};

} // namespace

EngineTime engineTimeOf(int64_t seconds, int64_t nanoseconds) {
    EngineTime time;
    // Times before 1601 have no engine value; they count as its start.
    const int64_t since1601 = seconds + kSeconds1601To1970;
    time.instant = since1601 < 0 ? 0 : static_cast<uint64_t>(since1601) * 1000000000u + static_cast<uint64_t>(nanoseconds);
    const time_t posix = static_cast<time_t>(seconds);
    struct tm local {};
    if (localtime_r(&posix, &local))
        time.offset = static_cast<int64_t>(local.tm_gmtoff) * 1000000000;
    return time;
}

IEmbeddedBrowser* createEmbeddedBrowser() {
    return new CEmbeddedBrowser();
}

int64_t embeddedEntrySize(const SEmbeddedUri& uri) {
    PImage image = importImage(uri);
    if (!image)
        return -1;
    std::lock_guard lock(image->mutex());
    IsoNode* node = image->find(uri.path);
    if (!node)
        return -1;
    const int64_t size = iso_node_get_type(node) == LIBISO_FILE ? iso_file_get_size(reinterpret_cast<IsoFile*>(node)) : -1;
    iso_node_unref(node);
    return size;
}

IReadStream* openEmbeddedFileStream(const SEmbeddedUri& uri) {
    PImage image = importImage(uri);
    if (!image)
        return nullptr;
    std::lock_guard lock(image->mutex());
    IsoNode* node = image->find(uri.path);
    if (!node)
        return nullptr;
    IReadStream* result = nullptr;
    if (iso_node_get_type(node) == LIBISO_FILE) {
        IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
        iso_stream_ref(stream);
        result = new CEmbeddedFileStream(image, stream, static_cast<uint64_t>(iso_stream_get_size(stream)));
    }
    iso_node_unref(node);
    return result;
}

} // namespace ursa::engine
