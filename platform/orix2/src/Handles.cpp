#include "Handles.h"

#include "CImageSource.h"

#include <algorithm>
#include <cstring>

namespace orix2 {

namespace {

constexpr uint32_t kBlock = 2048;
// Whole blocks go straight into the caller's buffer, this many at a time.
constexpr uint32_t kMaxBlocksPerRead = 512;

uint64_t blocksOf(uint64_t bytes) {
    return (bytes + kBlock - 1) / kBlock;
}

} // namespace

bool CDisc::hasComponent(int32_t type) {
    const std::vector<int32_t> components = getComponents();
    return std::find(components.begin(), components.end(), type) != components.end();
}

CImageDisc* CImageDisc::open(const std::string& path, int32_t& error) {
    std::shared_ptr<CImageSource> source = CImageSource::open(path, error);
    if (!source)
        return nullptr;
    Ref<CImageDisc> disc = Ref<CImageDisc>::adopt(new CImageDisc());
    disc->m_source = source;
    const std::vector<STrack>& tracks = source->getTracks();
    bool anyVolume = false;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].audio) {
            disc->m_audio = true;
            continue;
        }
        if (disc->m_tree)
            continue;
        const SVolumeInfo volume = scanVolumeDescriptors(*source, i);
        if (!volume.iso9660 && !volume.udf)
            continue;
        anyVolume = true;
        int32_t treeError = ORIX_ERROR_BROKEN_FILE_SYSTEM;
        std::shared_ptr<CDataTree> tree =
            volume.iso9660 ? readIsoTree(source, i, volume, treeError) : readUdfTree(source, i, treeError);
        if (!tree) {
            error = treeError;
            return nullptr;
        }
        disc->m_tree = tree;
    }
    // A plain image must hold a volume; a CUE sheet may be audio alone or hold data without one.
    if (!source->isCueSheet() && !anyVolume) {
        error = ORIX_ERROR_UNSUPPORTED_FORMAT;
        return nullptr;
    }
    return disc.detach();
}

std::vector<int32_t> CImageDisc::getComponents() {
    std::vector<int32_t> components;
    if (m_tree)
        components.push_back(ORIX_COMPONENT_DATA);
    if (m_audio)
        components.push_back(ORIX_COMPONENT_AUDIO);
    return components;
}

int32_t CImageDisc::getMediumType() {
    // The smallest kind of pressed disc the image fits on.
    const int64_t size = getCapacityBytes();
    if (size <= int64_t(360000) * 2352)
        return 1;
    if (size <= int64_t(8540000000))
        return 4;
    return 12;
}

int64_t CImageDisc::getCapacityBytes() {
    int64_t bytes = 0;
    for (const STrack& track : m_source->getTracks())
        bytes += int64_t(track.blocks) * (track.audio ? 2352 : kBlock);
    return bytes;
}

int32_t CImageDisc::getTrackCount() {
    return int32_t(m_source->getTracks().size());
}

std::u16string CImageDisc::getTitle() {
    return m_tree ? m_tree->title : std::u16string();
}

int32_t CImageDisc::getMaxTitleLength() {
    // The volume identifier of ISO 9660; Joliet holds 16 characters in the same bytes.
    return 32;
}

bool CImageProject::setSourceImage(const std::string& path) {
    int32_t error = ORIX_ERROR_INTERNAL;
    CImageDisc* disc = CImageDisc::open(path, error);
    if (!disc) {
        m_disc = Ref<CImageDisc>();
        setLastError(error);
        return false;
    }
    m_disc = Ref<CImageDisc>::adopt(disc);
    return true;
}

CImageDisc* CImageProject::getVirtualDisc() {
    if (!m_disc) {
        setLastError(ORIX_ERROR_NO_SOURCE_DISC);
        return nullptr;
    }
    m_disc->addRef();
    return m_disc.get();
}

CDataCursor::CDataCursor(CDisc* disc, std::shared_ptr<const CDataTree> tree, const SEntry* folder,
                         std::u16string folderPath)
    : m_disc(disc), m_tree(std::move(tree)), m_folder(folder), m_folderPath(std::move(folderPath)) {}

bool CDataCursor::next() {
    const int64_t count = int64_t(m_folder->children.size());
    if (m_index < count)
        ++m_index;
    return m_index < count;
}

const SEntry* CDataCursor::current() const {
    if (m_index < 0 || m_index >= int64_t(m_folder->children.size()))
        return nullptr;
    return m_folder->children[size_t(m_index)].get();
}

std::u16string CDataCursor::discPath() const {
    const SEntry* entry = current();
    if (!entry)
        return std::u16string();
    std::u16string path = m_folderPath + entry->name;
    if (entry->folder)
        path.push_back(u'/');
    return path;
}

CDataCursor* CDataCursor::createSubCursor() {
    const SEntry* entry = current();
    if (!entry || !entry->folder) {
        setLastError(entry ? ORIX_ERROR_NOT_A_FOLDER : ORIX_ERROR_NO_SUCH_OBJECT);
        return nullptr;
    }
    return new CDataCursor(m_disc.get(), m_tree, entry, discPath());
}

int64_t CDataStream::getLength() const {
    int64_t length = 0;
    for (const SExtent& extent : m_uri.extents)
        length += int64_t(extent.size);
    return length;
}

bool CDataStream::prepare() {
    if (m_prepared)
        return true;
    int32_t error = ORIX_ERROR_INTERNAL;
    std::shared_ptr<CImageSource> source = CImageSource::open(m_uri.imagePath, error);
    if (!source) {
        setLastError(error == ORIX_ERROR_NOT_FOUND ? ORIX_ERROR_SOURCE_DISC_LOST : error);
        return false;
    }
    const int32_t track = source->findTrack(m_uri.trackNumber);
    if (track < 0 || source->getTracks()[size_t(track)].audio) {
        setLastError(ORIX_ERROR_NOT_FOUND);
        return false;
    }
    // The extents must lie inside the track, and their sum must be a size.
    const uint64_t blocks = uint64_t(source->getTracks()[size_t(track)].blocks);
    uint64_t total = 0;
    for (const SExtent& extent : m_uri.extents) {
        if (extent.size > uint64_t(INT64_MAX) - total || extent.block > blocks ||
            blocksOf(extent.size) > blocks - extent.block) {
            setLastError(ORIX_ERROR_BROKEN_FILE_SYSTEM);
            return false;
        }
        total += extent.size;
    }
    m_source = source;
    m_track = size_t(track);
    m_block.resize(kBlock);
    m_prepared = true;
    return true;
}

bool CDataStream::open() {
    if (!m_prepared) {
        setLastError(ORIX_ERROR_NOT_PREPARED);
        return false;
    }
    if (m_open) {
        setLastError(ORIX_ERROR_STREAM_ALREADY_OPEN);
        return false;
    }
    m_open = true;
    m_position = 0;
    return true;
}

bool CDataStream::read(void* buffer, int64_t count, int64_t& done) {
    done = 0;
    if (!m_open) {
        setLastError(ORIX_ERROR_STREAM_NOT_OPEN);
        return false;
    }
    if (count < 0 || (count > 0 && !buffer)) {
        setLastError(ORIX_ERROR_INVALID_PARAM);
        return false;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    // Find the extent of the position, then copy extent by extent.
    int64_t extentStart = 0;
    size_t index = 0;
    while (index < m_uri.extents.size() && m_position >= extentStart + int64_t(m_uri.extents[index].size))
        extentStart += int64_t(m_uri.extents[index++].size);
    while (count > 0 && index < m_uri.extents.size()) {
        const SExtent& extent = m_uri.extents[index];
        const uint64_t offset = uint64_t(m_position - extentStart);
        const uint64_t left = extent.size - offset;
        const uint32_t block = extent.block + uint32_t(offset / kBlock);
        const uint32_t inBlock = uint32_t(offset % kBlock);
        uint64_t step = 0;
        if (inBlock == 0 && uint64_t(count) >= kBlock && left >= kBlock) {
            const uint64_t blocks =
                std::min<uint64_t>({uint64_t(count) / kBlock, left / kBlock, uint64_t(kMaxBlocksPerRead)});
            if (!m_source->readBlocks(m_track, block, uint32_t(blocks), out)) {
                setLastError(ORIX_ERROR_READ_INPUT);
                return done > 0;
            }
            step = blocks * kBlock;
        } else {
            if (!m_source->readBlocks(m_track, block, 1, m_block.data())) {
                setLastError(ORIX_ERROR_READ_INPUT);
                return done > 0;
            }
            step = std::min<uint64_t>({uint64_t(kBlock - inBlock), left, uint64_t(count)});
            std::memcpy(out, m_block.data() + inBlock, size_t(step));
        }
        out += step;
        count -= int64_t(step);
        done += int64_t(step);
        m_position += int64_t(step);
        if (step == left) {
            extentStart += int64_t(extent.size);
            ++index;
        }
    }
    return true;
}

bool CDataStream::seek(int64_t position) {
    if (!m_open) {
        setLastError(ORIX_ERROR_STREAM_NOT_OPEN);
        return false;
    }
    if (position < 0 || position > getLength()) {
        setLastError(ORIX_ERROR_INVALID_PARAM);
        return false;
    }
    m_position = position;
    return true;
}

bool CDataStream::close() {
    m_open = false;
    m_prepared = false;
    m_source.reset();
    return true;
}

} // namespace orix2
