#include "CImageBuilder.h"

#include "CEngineCore.h"
#include "CEngineObjects.h"

#include "CStreams.h"

#include <libburn/libburn.h>
#include <libisoburn/libisoburn.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <strings.h>
#include <unistd.h>
#include <vector>

// libisofs leaves its stream record undeclared for C++, where its member name is a keyword.
struct iso_stream {
    IsoStreamIface* class_;
    int refcount;
    void* data;
};

namespace ursa::engine {

namespace {

// libisofs and libburn name the same C record in two C++ namespaces.
burn::burn_source* burnSource(::burn_source* source) {
    return reinterpret_cast<burn::burn_source*>(source);
}

constexpr int64_t kSeconds1601To1970 = 11644473600;
bool g_ready = false;

__attribute__((destructor)) void finishIsoLibraries() {
    if (g_ready)
        isoburn_finish();
}

time_t posixTimeOf(const EngineTime& time) {
    return static_cast<time_t>(static_cast<int64_t>(time.instant / 1000000000u) - kSeconds1601To1970);
}

// A file's bytes for libisofs: the project's data source, read in large blocks. A source
// of unknown length was spooled to a temporary file before, so the size is always known.
struct SStreamData {
    IReadStreamLocator* source;
    IReadStream* stream = nullptr;
    int64_t size;
    ino_t id;
    std::string spoolPath;
    std::vector<char> buffer;
    size_t bufferStart = 0;
    size_t bufferEnd = 0;
    bool ended = false;
};

std::atomic<ino_t> g_nextStreamId{1};

int streamOpen(IsoStream* stream) {
    auto* data = static_cast<SStreamData*>(stream->data);
    if (data->stream)
        return ISO_FILE_ALREADY_OPENED;
    data->stream = data->source->CreateReadStream(nullptr, 0);
    if (!data->stream)
        return ISO_FILE_ERROR;
    data->buffer.resize(1 << 20);
    data->bufferStart = data->bufferEnd = 0;
    data->ended = false;
    return ISO_SUCCESS;
}

int streamClose(IsoStream* stream) {
    auto* data = static_cast<SStreamData*>(stream->data);
    if (!data->stream)
        return ISO_FILE_NOT_OPENED;
    data->stream->Release();
    data->stream = nullptr;
    std::vector<char>().swap(data->buffer);
    return ISO_SUCCESS;
}

off_t streamSize(IsoStream* stream) {
    return static_cast<SStreamData*>(stream->data)->size;
}

int streamRead(IsoStream* stream, void* buffer, size_t count) {
    auto* data = static_cast<SStreamData*>(stream->data);
    if (!data->stream)
        return ISO_FILE_NOT_OPENED;
    size_t done = 0;
    while (done < count) {
        if (data->bufferStart == data->bufferEnd) {
            if (data->ended)
                break;
            const uint32_t got = data->stream->Read(data->buffer.data(), static_cast<uint32_t>(data->buffer.size()));
            if (got < data->buffer.size()) {
                data->ended = true;
                if (data->stream->HasFailed())
                    return ISO_FILE_READ_ERROR;
            }
            data->bufferStart = 0;
            data->bufferEnd = got;
            if (got == 0)
                break;
        }
        const size_t step = std::min(count - done, data->bufferEnd - data->bufferStart);
        std::memcpy(static_cast<char*>(buffer) + done, data->buffer.data() + data->bufferStart, step);
        data->bufferStart += step;
        done += step;
    }
    return static_cast<int>(done);
}

int streamRepeatable(IsoStream*) {
    return 1;
}

void streamId(IsoStream* stream, unsigned int* fsId, dev_t* devId, ino_t* inoId) {
    *fsId = 0x7572;
    *devId = 0;
    *inoId = static_cast<SStreamData*>(stream->data)->id;
}

void streamFree(IsoStream* stream) {
    auto* data = static_cast<SStreamData*>(stream->data);
    if (data->stream)
        data->stream->Release();
    data->source->Release();
    if (!data->spoolPath.empty())
        ::unlink(data->spoolPath.c_str());
    delete data;
}

IsoStreamIface g_streamClass = {0,        {'u', 'r', 's', 'a'}, streamOpen, streamClose, streamSize, streamRead,
                                streamRepeatable, streamId, streamFree, nullptr, nullptr, nullptr, nullptr};

// Copies a source of unknown length into a private temporary file; the file's source
// instead, or null.
IReadStreamLocator* spool(IReadStreamLocator* source, std::string* path, int64_t* size) {
    CPtr<IReadStream> stream(source->CreateReadStream(nullptr, 0));
    if (!stream)
        return nullptr;
    std::string pattern = temporaryFolder();
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    pattern += "ursa-spool-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return nullptr;
    std::vector<char> buffer(1 << 20);
    int64_t total = 0;
    bool good = true;
    for (;;) {
        const uint32_t got = stream->Read(buffer.data(), static_cast<uint32_t>(buffer.size()));
        for (uint32_t done = 0; done < got && good;) {
            const ssize_t written = ::write(fd, buffer.data() + done, got - done);
            if (written < 0 && errno == EINTR)
                continue;
            good = written > 0;
            done += good ? static_cast<uint32_t>(written) : 0;
        }
        total += got;
        if (!good || got < buffer.size())
            break;
    }
    good = good && !stream->HasFailed();
    ::close(fd);
    if (!good) {
        ::unlink(pattern.c_str());
        return nullptr;
    }
    *path = pattern;
    *size = total;
    return new CDataSource("file://" + escapeUriText(pattern));
}

IsoStream* newStream(IReadStreamLocator* source, int64_t size, std::string spoolPath) {
    auto* stream = static_cast<IsoStream*>(calloc(1, sizeof(IsoStream)));
    if (!stream)
        return nullptr;
    source->AddRef();
    auto* data = new SStreamData{source, nullptr, size, g_nextStreamId++, std::move(spoolPath), {}, 0, 0, false};
    stream->class_ = &g_streamClass;
    stream->refcount = 1;
    stream->data = data;
    return stream;
}

void setTimes(IsoNode* node, IProjectNode* source) {
    EngineTime time;
    const time_t now = ::time(nullptr);
    iso_node_set_mtime(node, source->GetTime(&time, eTimeLastWrite) && time.instant ? posixTimeOf(time) : now);
    iso_node_set_atime(node, source->GetTime(&time, eTimeLastAccess) && time.instant ? posixTimeOf(time) : now);
    iso_node_set_ctime(node, source->GetTime(&time, eTimeCreation) && time.instant ? posixTimeOf(time) : now);
}

constexpr int kMaxDepth = 255;

bool addChildren(IsoDir* target, IProjectFolderNode* folder, int depth) {
    if (depth > kMaxDepth)
        return false;
    CPtr<IEnum> children(folder->EnumerateChildren(eEnumProjectNodes));
    if (!children)
        return false;
    while (children->HasMore()) {
        CPtr<IProjectNode> child(static_cast<IProjectNode*>(children->Next(60)));
        if (!child)
            continue;
        CPtr<IString> name(child->GetName());
        const std::string text = textOf(name.get());
        if (child->GetKind() == eNodeKindFolder) {
            CPtr<IProjectFolderNode> sub(queryInterface<IProjectFolderNode>(child.get(), 61));
            IsoDir* dir = nullptr;
            if (!sub || iso_tree_add_new_dir(target, text.c_str(), &dir) < 0)
                return false;
            iso_node_set_permissions(reinterpret_cast<IsoNode*>(dir), 0555);
            setTimes(reinterpret_cast<IsoNode*>(dir), child.get());
            if (!addChildren(dir, sub.get(), depth + 1))
                return false;
            continue;
        }
        CPtr<IProjectFileNode> file(queryInterface<IProjectFileNode>(child.get(), 63));
        CPtr<IReadStreamLocator> source(file ? file->GetDataSource() : nullptr);
        if (!source)
            return false;
        int64_t size = source->GetDataSize(nullptr);
        std::string spoolPath;
        if (size < 0) {
            CPtr<IReadStreamLocator> spooled(spool(source.get(), &spoolPath, &size));
            if (!spooled)
                return false;
            source = spooled;
        }
        IsoStream* stream = newStream(source.get(), size, spoolPath);
        IsoFile* isoFile = nullptr;
        if (!stream || iso_tree_add_new_file(target, text.c_str(), stream, &isoFile) < 0) {
            if (stream)
                iso_stream_unref(stream);
            return false;
        }
        iso_node_set_permissions(reinterpret_cast<IsoNode*>(isoFile), 0444);
        setTimes(reinterpret_cast<IsoNode*>(isoFile), child.get());
    }
    return true;
}

bool kindIs(const std::string& kind, const char* name) {
    return strcasecmp(kind.c_str(), name) == 0;
}

} // namespace

void initIsoLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        char message[1024] = "";
        if (isoburn_initialize(message, 0) == 1) {
            g_ready = true;
            // Names reach the engine as UTF-8 whatever the process locale.
            iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
            iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>(""));
            burn::burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>(""));
            isoburn_set_msgs_submit(nullptr, nullptr, 0, 0);
        }
    });
}

SFileSystems fileSystemsOf(IDataComponent* data, int32_t discType) {
    SFileSystems result;
    if (!data)
        return result;
    CPtr<IEnum> kinds(data->EnumerateKinds());
    std::vector<std::string> names;
    while (kinds && kinds->HasMore()) {
        CPtr<IString> name(static_cast<IString*>(kinds->Next(10)));
        names.push_back(textOf(name.get()));
    }
    if (names.empty())
        return result;
    const SDiscType* type = discType >= 0 ? engine::discType(discType) : nullptr;
    const bool cd = !type || type->category == 0;
    result.joliet = false;
    int level = 0;
    for (const std::string& kind : names) {
        if (kindIs(kind, "ISO9660-Level 1")) {
            level = std::max(level, 1);
        } else if (kindIs(kind, "ISO9660-Level 2")) {
            level = std::max(level, 2);
        } else if (kindIs(kind, "Joliet")) {
            result.joliet = true;
        } else if (kindIs(kind, "Romeo")) {
            level = std::max(level, 2);
            result.relaxed = true;
        } else if (kindIs(kind, "DiscTypeAppropriate.Primary")) {
            // Files above 4 GiB fit on DVD and BD only with level 3.
            level = std::max(level, cd ? 2 : 3);
        } else if (kindIs(kind, "DiscTypeAppropriate.Secondary")) {
            result.joliet = true;
        } else if (kind.rfind("UDF", 0) == 0 || kind.rfind("udf", 0) == 0) {
            result.unsupported = true;
        } else {
            result.unsupported = true;
        }
    }
    result.level = level == 0 ? 2 : level;
    return result;
}

SBootSettings parseBootType(const std::string& type) {
    SBootSettings result;
    static const std::string prefix = "bootimage.raw:";
    if (type.compare(0, prefix.size(), prefix) != 0)
        return result;
    std::vector<std::string> fields;
    size_t start = prefix.size();
    while (start <= type.size()) {
        const size_t end = std::min(type.find(';', start), type.size());
        fields.push_back(type.substr(start, end - start));
        start = end + 1;
    }
    if (fields.size() < 3 || strcasecmp(fields[0].c_str(), "x86") != 0)
        return result;
    const std::string& emulation = fields[1];
    if (kindIs(emulation, "noemulation"))
        result.emulation = ELTORITO_NO_EMUL;
    else if (kindIs(emulation, "120disk") || kindIs(emulation, "144disk") || kindIs(emulation, "288disk"))
        result.emulation = ELTORITO_FLOPPY_EMUL;
    else if (kindIs(emulation, "harddisk"))
        result.emulation = ELTORITO_HARD_DISC_EMUL;
    else
        return result;
    char* end = nullptr;
    const long sectors = std::strtol(fields[2].c_str(), &end, 10);
    if (end == fields[2].c_str() || *end || sectors < 1 || sectors > 65535)
        return result;
    result.loadSectors = static_cast<int>(sectors);
    result.valid = true;
    return result;
}

std::unique_ptr<CImageLayout> CImageLayout::create(IDataProject* project, int32_t discType) {
    initIsoLibraries();
    if (!project) {
        setLastError(-43);
        return nullptr;
    }
    CPtr<IDataComponent> data(project->GetDataComponent());
    std::unique_ptr<CImageLayout> layout(new CImageLayout());
    layout->m_fileSystems = fileSystemsOf(data.get(), discType);
    if (layout->m_fileSystems.unsupported) {
        setLastError(-67);
        return nullptr;
    }
    CPtr<IString> label(data ? data->GetLabel() : nullptr);
    if (iso_image_new(label ? label->GetText() : "CDROM", &layout->m_image) != 1) {
        setLastError(-43);
        return nullptr;
    }
    iso_image_set_application_id(layout->m_image, "TAVISTREL");
    CPtr<IProjectFolderNode> root(data ? data->GetRootNode() : nullptr);
    if (!root || !addChildren(iso_image_get_root(layout->m_image), root.get(), 0)) {
        setLastError(-43);
        return nullptr;
    }
    CPtr<IElTorito> boot(static_cast<IElTorito*>(project->FindProjectEntry(CPtr<IString>(CEngineString::fromUtf8("ElTorito")).get(), 0)));
    CPtr<IString> bootUri(boot ? boot->GetBootImage() : nullptr);
    if (bootUri && bootUri->GetLength() > 0) {
        CPtr<IString> bootType(boot->GetBootImageType());
        const SBootSettings settings = parseBootType(bootType ? textOf(bootType.get()) : "bootimage.raw:x86;noemulation;4;0");
        CPtr<IReadStreamLocator> source(new CDataSource(textOf(bootUri.get())));
        const int64_t size = source->GetDataSize(nullptr);
        IsoStream* stream = size >= 0 && settings.valid ? newStream(source.get(), size, {}) : nullptr;
        IsoFile* file = nullptr;
        IsoDir* top = iso_image_get_root(layout->m_image);
        std::string name = "boot.img";
        for (int n = 1; stream && iso_dir_get_node(top, name.c_str(), nullptr) == 1; ++n)
            name = "boot" + std::to_string(n) + ".img";
        ElToritoBootImage* bootImage = nullptr;
        if (!stream || iso_tree_add_new_file(top, name.c_str(), stream, &file) < 0 ||
            iso_image_set_boot_image(layout->m_image, ("/" + name).c_str(),
                                     static_cast<enum eltorito_boot_media_type>(settings.emulation), "/boot.cat",
                                     &bootImage) != 1) {
            if (stream && !file)
                iso_stream_unref(stream);
            setLastError(-43);
            return nullptr;
        }
        // The boot image and its catalogue are written but listed in no tree.
        iso_node_set_hidden(reinterpret_cast<IsoNode*>(file),
                            LIBISO_HIDE_ON_RR | LIBISO_HIDE_ON_JOLIET | LIBISO_HIDE_ON_1999 | LIBISO_HIDE_BUT_WRITE);
        iso_image_set_boot_catalog_hidden(layout->m_image, LIBISO_HIDE_ON_RR | LIBISO_HIDE_ON_JOLIET | LIBISO_HIDE_ON_1999);
        if (settings.emulation == ELTORITO_NO_EMUL)
            el_torito_set_load_size(bootImage, settings.loadSectors);
    }
    return layout;
}

CImageLayout::~CImageLayout() {
    if (m_image)
        iso_image_unref(m_image);
}

IsoWriteOpts* CImageLayout::writeOptions() const {
    IsoWriteOpts* options = nullptr;
    if (iso_write_opts_new(&options, 0) != 1)
        return nullptr;
    iso_write_opts_set_iso_level(options, m_fileSystems.level);
    iso_write_opts_set_rockridge(options, m_fileSystems.rockRidge);
    iso_write_opts_set_joliet(options, m_fileSystems.joliet);
    // Checksum tags let a verify read a written session back against its MD5.
    iso_write_opts_set_record_md5(options, 1, 0);
    if (m_fileSystems.relaxed) {
        iso_write_opts_set_untranslated_name_len(options, 96);
        iso_write_opts_set_allow_lowercase(options, 1);
        iso_write_opts_set_omit_version_numbers(options, 1);
        iso_write_opts_set_allow_deep_paths(options, 1);
        iso_write_opts_set_relaxed_vol_atts(options, 1);
        iso_write_opts_set_joliet_longer_paths(options, 1);
    }
    return options;
}

void CImageLayout::applyTo(isoburn_imgen_opts* options) const {
    isoburn_igopt_set_level(options, m_fileSystems.level);
    int extensions = isoburn_igopt_session_md5;
    if (m_fileSystems.rockRidge)
        extensions |= isoburn_igopt_rockridge;
    if (m_fileSystems.joliet)
        extensions |= isoburn_igopt_joliet;
    isoburn_igopt_set_extensions(options, extensions);
    if (m_fileSystems.relaxed) {
        isoburn_igopt_set_relaxed(options, isoburn_igopt_allow_lowercase | isoburn_igopt_omit_version_numbers |
                                               isoburn_igopt_allow_deep_paths | isoburn_igopt_joliet_longer_paths);
        isoburn_igopt_set_untranslated_name_len(options, 96);
    }
}

int64_t CImageLayout::imageSize() {
    if (m_size >= 0)
        return m_size;
    IsoWriteOpts* options = writeOptions();
    ::burn_source* created = nullptr;
    if (!options)
        return -1;
    if (iso_image_create_burn_source(m_image, options, &created) == 1) {
        burn::burn_source* source = burnSource(created);
        m_size = source->get_size(source);
        source->cancel(source);
        source->free_data(source);
        free(source);
    }
    iso_write_opts_free(options);
    return m_size;
}

bool CImageLayout::writeTo(int fd) {
    IsoWriteOpts* options = writeOptions();
    ::burn_source* made = nullptr;
    if (!options)
        return false;
    const bool created = iso_image_create_burn_source(m_image, options, &made) == 1;
    iso_write_opts_free(options);
    if (!created)
        return false;
    burn::burn_source* source = burnSource(made);
    m_size = source->get_size(source);
    // The ring buffer hands out whole requests only, and the image is whole blocks; the
    // blocks are gathered and written a megabyte at a time.
    std::vector<unsigned char> buffer(1 << 20);
    size_t filled = 0;
    bool good = true;
    int64_t total = 0;
    auto flush = [&] {
        for (size_t done = 0; done < filled && good;) {
            const ssize_t written = ::write(fd, buffer.data() + done, filled - done);
            if (written < 0 && errno == EINTR)
                continue;
            good = written > 0;
            done += good ? static_cast<size_t>(written) : 0;
        }
        filled = 0;
    };
    while (good && total < m_size) {
        unsigned char* block = buffer.data() + filled;
        const int got = source->read ? source->read(source, block, 2048) : source->read_xt(source, block, 2048);
        if (got <= 0) {
            good = false;
            break;
        }
        filled += static_cast<size_t>(got);
        total += got;
        if (filled + 2048 > buffer.size())
            flush();
    }
    if (good)
        flush();
    if (!good)
        source->cancel(source);
    source->free_data(source);
    free(source);
    return good && total == m_size;
}

int64_t estimateFileSystemSize(int64_t files, int64_t folders) {
    files = std::max<int64_t>(files, 0);
    folders = std::max<int64_t>(folders, 0);
    // System area and descriptors, then directory records and path tables for ISO 9660 and
    // Joliet, Rock Ridge entries included, rounded up to whole blocks.
    const int64_t records = (files + folders) * 2 * 256 + (folders + 1) * 2 * 2048;
    return (16 + 4) * 2048 + ((records + 2047) / 2048) * 2048;
}

namespace {

void countTree(IProjectFolderNode* folder, int64_t* files, int64_t* folders, int64_t* bytes, int depth) {
    if (depth > kMaxDepth)
        return;
    CPtr<IEnum> children(folder->EnumerateChildren(eEnumProjectNodes));
    while (children && children->HasMore()) {
        CPtr<IProjectNode> child(static_cast<IProjectNode*>(children->Next(60)));
        if (!child)
            continue;
        if (child->GetKind() == eNodeKindFolder) {
            ++*folders;
            CPtr<IProjectFolderNode> sub(queryInterface<IProjectFolderNode>(child.get(), 61));
            if (sub)
                countTree(sub.get(), files, folders, bytes, depth + 1);
        } else {
            ++*files;
            *bytes += (std::max<int64_t>(child->GetSize(), 0) + 2047) / 2048 * 2048;
        }
    }
}

} // namespace

int64_t estimateImageSize(IDataProject* project) {
    if (!project)
        return 0;
    CPtr<IDataComponent> data(project->GetDataComponent());
    CPtr<IProjectFolderNode> root(data ? data->GetRootNode() : nullptr);
    int64_t files = 0, folders = 0, bytes = 0;
    if (root)
        countTree(root.get(), &files, &folders, &bytes, 0);
    return estimateFileSystemSize(files, folders) + bytes;
}

} // namespace ursa::engine
