#include "tessel/win32/CVersionResource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

constexpr uint16_t kResourceTypeVersion = 16;
constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr size_t kFixedFileInfoSize = 52;
// A version block's length is a 16-bit field.
constexpr uint32_t kMaxBlockSize = 0xFFFF;
constexpr uint32_t kMaxSections = 96;
constexpr uint32_t kMaxOptionalHeader = 4096;

uint16_t u16At(const uint8_t* data) {
    return uint16_t(data[0] | data[1] << 8);
}

uint32_t u32At(const uint8_t* data) {
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

size_t align4(size_t offset) {
    return (offset + 3) & ~size_t(3);
}

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

bool sameKey(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// Reads of a PE file, each checked against the file's size.
class CPEFile {
public:
    explicit CPEFile(const std::string& path) {
        // Non-blocking, so that a FIFO never stalls the open.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat data {};
        if (m_fd >= 0 && ::fstat(m_fd, &data) == 0 && S_ISREG(data.st_mode))
            m_size = uint64_t(data.st_size);
    }
    ~CPEFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CPEFile(const CPEFile&) = delete;
    CPEFile& operator=(const CPEFile&) = delete;

    bool read(uint64_t offset, size_t length, std::vector<uint8_t>& out) const {
        if (offset > m_size || length > m_size - offset)
            return false;
        out.resize(length);
        size_t done = 0;
        while (done < length) {
            ssize_t count = ::pread(m_fd, out.data() + done, length - done, off_t(offset + done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            done += size_t(count);
        }
        return true;
    }

    // The resource directory's place, and the section table to map its addresses.
    bool openResources() {
        std::vector<uint8_t> header;
        if (!read(0, 64, header) || header[0] != 'M' || header[1] != 'Z')
            return false;
        const uint64_t peOffset = u32At(&header[0x3C]);
        std::vector<uint8_t> coff;
        if (!read(peOffset, 24, coff) || u32At(&coff[0]) != 0x00004550)
            return false;
        const uint32_t sectionCount = u16At(&coff[6]);
        const uint32_t optionalSize = u16At(&coff[20]);
        if (sectionCount == 0 || sectionCount > kMaxSections || optionalSize > kMaxOptionalHeader)
            return false;
        std::vector<uint8_t> optional;
        if (!read(peOffset + 24, optionalSize, optional) || optionalSize < 2)
            return false;
        size_t countOffset = 0;
        switch (u16At(&optional[0])) {
        case 0x10B:
            countOffset = 92;
            break;
        case 0x20B:
            countOffset = 108;
            break;
        default:
            return false;
        }
        // The resource table is the third data directory, 8 bytes each after the count.
        const size_t resourceEntry = countOffset + 4 + 2 * 8;
        if (resourceEntry + 8 > optionalSize || u32At(&optional[countOffset]) < 3)
            return false;
        m_resourceRva = u32At(&optional[resourceEntry]);
        if (m_resourceRva == 0)
            return false;
        return read(peOffset + 24 + optionalSize, size_t(sectionCount) * 40, m_sections);
    }

    // A range given by its address in the loaded image, as a file offset.
    bool mapRva(uint64_t rva, uint64_t length, uint64_t& offset) const {
        for (size_t at = 0; at + 40 <= m_sections.size(); at += 40) {
            const uint64_t address = u32At(&m_sections[at + 12]);
            const uint64_t rawSize = u32At(&m_sections[at + 16]);
            const uint64_t rawOffset = u32At(&m_sections[at + 20]);
            if (rva >= address && rva - address <= rawSize && length <= rawSize - (rva - address)) {
                offset = rawOffset + (rva - address);
                return true;
            }
        }
        return false;
    }

    // Bytes at an offset inside the resource directory.
    bool readResource(uint64_t offset, size_t length, std::vector<uint8_t>& out) const {
        uint64_t fileOffset = 0;
        return mapRva(uint64_t(m_resourceRva) + offset, length, fileOffset) && read(fileOffset, length, out);
    }

    // The entry of a resource directory with the given id, or its first entry when `id`
    // is negative; its offset field, or false.
    bool findEntry(uint32_t directory, int32_t id, uint32_t& target) const {
        std::vector<uint8_t> header;
        if (!readResource(directory, 16, header))
            return false;
        const size_t named = u16At(&header[12]);
        const size_t count = named + u16At(&header[14]);
        if (count == 0)
            return false;
        std::vector<uint8_t> entries;
        if (!readResource(uint64_t(directory) + 16, count * 8, entries))
            return false;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t name = u32At(&entries[i * 8]);
            // Ids follow the named entries; a named entry is no id.
            if (id < 0 || (i >= named && (name & 0x80000000u) == 0 && name == uint32_t(id))) {
                target = u32At(&entries[i * 8 + 4]);
                return true;
            }
        }
        return false;
    }

    // The version resource: type 16, its first name, its first language.
    bool readVersionBlock(std::vector<uint8_t>& block) const {
        uint32_t names = 0;
        uint32_t languages = 0;
        uint32_t data = 0;
        if (!findEntry(0, kResourceTypeVersion, names) || (names & 0x80000000u) == 0)
            return false;
        if (!findEntry(names & 0x7FFFFFFFu, -1, languages) || (languages & 0x80000000u) == 0)
            return false;
        if (!findEntry(languages & 0x7FFFFFFFu, -1, data) || (data & 0x80000000u) != 0)
            return false;
        std::vector<uint8_t> entry;
        if (!readResource(data, 16, entry))
            return false;
        const uint32_t rva = u32At(&entry[0]);
        const uint32_t size = u32At(&entry[4]);
        uint64_t offset = 0;
        const uint32_t length = size < kMaxBlockSize ? size : kMaxBlockSize;
        return length >= 6 && mapRva(rva, length, offset) && read(offset, length, block);
    }

private:
    int m_fd = -1;
    uint64_t m_size = 0;
    uint32_t m_resourceRva = 0;
    std::vector<uint8_t> m_sections;
};

} // namespace

CVersionResource::CVersionResource(const std::string& path) {
    if (!loadBlock(path))
        return;
    if (parseNode(0, m_block.size(), 0) != 0 || m_nodes[0].key != u"VS_VERSION_INFO")
        m_nodes.clear();
}

bool CVersionResource::loadBlock(const std::string& path) {
    CPEFile file(path);
    return file.openResources() && file.readVersionBlock(m_block);
}

int64_t CVersionResource::parseNode(size_t offset, size_t limit, int depth) {
    if (depth > kMaxDepth || offset + 6 > limit)
        return -1;
    const size_t length = u16At(&m_block[offset]);
    const size_t valueLength = u16At(&m_block[offset + 2]);
    const uint16_t type = u16At(&m_block[offset + 4]);
    if (length < 6 || length > limit - offset)
        return -1;
    const size_t end = offset + length;
    SNode node;
    node.type = type;
    size_t at = offset + 6;
    for (;; at += 2) {
        if (at + 2 > end)
            return -1;
        const char16_t c = u16At(&m_block[at]);
        if (c == 0)
            break;
        node.key += c;
    }
    node.valueOffset = align4(at + 2);
    // Texts count their length in characters, binary values in bytes.
    const size_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
    if (node.valueOffset > end)
        node.valueOffset = end;
    node.valueLength = valueBytes < end - node.valueOffset ? valueBytes : end - node.valueOffset;

    const int64_t index = int64_t(m_nodes.size());
    m_nodes.push_back(std::move(node));
    for (size_t child = align4(m_nodes[size_t(index)].valueOffset + m_nodes[size_t(index)].valueLength);
         child + 6 <= end;) {
        const int64_t childIndex = parseNode(child, end, depth + 1);
        if (childIndex < 0)
            break;
        m_nodes[size_t(index)].children.push_back(size_t(childIndex));
        child = align4(child + u16At(&m_block[child]));
    }
    return index;
}

int64_t CVersionResource::find(std::initializer_list<std::u16string> keys) const {
    if (m_nodes.empty())
        return -1;
    size_t current = 0;
    for (const std::u16string& key : keys) {
        bool found = false;
        for (size_t child : m_nodes[current].children) {
            if (sameKey(m_nodes[child].key, key)) {
                current = child;
                found = true;
                break;
            }
        }
        if (!found)
            return -1;
    }
    return int64_t(current);
}

bool CVersionResource::getFixedFileVersion(SFixedFileVersion& version) const {
    if (m_nodes.empty() || m_nodes[0].valueLength < kFixedFileInfoSize)
        return false;
    const uint8_t* fixed = &m_block[m_nodes[0].valueOffset];
    if (u32At(fixed) != kFixedFileInfoSignature)
        return false;
    version.fileVersionMS = u32At(fixed + 8);
    version.fileVersionLS = u32At(fixed + 12);
    return true;
}

bool CVersionResource::getFirstTranslation(uint16_t& language, uint16_t& codePage) const {
    const int64_t index = find({u"VarFileInfo", u"Translation"});
    if (index < 0 || m_nodes[size_t(index)].valueLength < 4)
        return false;
    const uint8_t* entry = &m_block[m_nodes[size_t(index)].valueOffset];
    language = u16At(entry);
    codePage = u16At(entry + 2);
    return true;
}

bool CVersionResource::getString(const std::u16string& table, const std::u16string& name, std::u16string& value) const {
    const int64_t index = find({u"StringFileInfo", table, name});
    if (index < 0)
        return false;
    const SNode& node = m_nodes[size_t(index)];
    value.clear();
    for (size_t at = node.valueOffset; at + 2 <= node.valueOffset + node.valueLength; at += 2) {
        const char16_t c = u16At(&m_block[at]);
        if (c == 0)
            break;
        value += c;
    }
    return true;
}

} // namespace tessel::win32
