#pragma once

#include "filetag/CCoverArtFileTagBase.h"

#include "tessel/CMimeType.h"
#include "tessel/IMutex.h"

#include <memory>
#include <vector>

namespace TagLib {
class String;
namespace APE {
class File;
class Tag;
class Item;
} // namespace APE
} // namespace TagLib

namespace filetag::apetag {

// The APEv2 tag of a Monkey's Audio file. Pictures are binary items "Cover Art (<type>)",
// one per picture type, addressed through an ordered list of their keys.
class CAPETag : public CCoverArtFileTagBase {
public:
    explicit CAPETag(const tessel::IURI& uri);
    ~CAPETag() override;

    bool isOpen() override;
    // Also moves items to their usual keys ("TRACKNUMBER" to "TRACK", "DATE" to "YEAR", ...).
    void open() override;
    void close() override;
    // Strips an ID3v1 tag of the file.
    void save() override;
    void setTitle(const tessel::String& value) override;
    tessel::String getTitle() override;
    void setArtist(const tessel::String& value) override;
    tessel::String getArtist() override;
    void setAlbum(const tessel::String& value) override;
    tessel::String getAlbum() override;
    void setAlbumArtist(const tessel::String& value) override;
    tessel::String getAlbumArtist() override;
    void setTrackNumber(const tessel::String& value) override;
    tessel::String getTrackNumber() override;
    void setYear(const tessel::String& value) override;
    tessel::String getYear() override;
    void setGenre(const tessel::String& value) override;
    tessel::String getGenre() override;
    void setComment(const tessel::String& value) override;
    tessel::String getComment() override;
    uint32_t getSupportedFields() override { return 1023; }

    int getCoverArtCount() override;
    tessel::P<ICoverArt> getCoverArt(int index) override;
    // Replaces a picture of the same type; the MIME type is not stored.
    void addCoverArt(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType, CoverArtType type) override;
    // The file's name becomes the picture's description.
    void addCoverArtFromFile(const tessel::IURI& uri, CoverArtType type) override;
    void removeCoverArt(int index) override;

    // A copy of the item under the key (any case); an empty item when there is none.
    virtual TagLib::APE::Item getItem(const TagLib::String& key);
    // Stores the item and puts its key at the index of the key list, dropping the item
    // that was there under another key.
    virtual void replaceCoverArtItem(int index, const TagLib::APE::Item& item);

private:
    void addPicture(tessel::IMemoryBlock& data, CoverArtType type, const tessel::String& description);
    tessel::String itemText(const char* key);

    TagLib::APE::File* m_file = nullptr;
    TagLib::APE::Tag* m_tag = nullptr;
    tessel::P<tessel::IMutex> m_mutex;
    std::vector<TagLib::String> m_coverArtKeys;
};

// One picture item. Its MIME type is guessed from the bytes and kept in memory only.
class CCoverArt : public tessel::CObject, public virtual ICoverArt {
public:
    CCoverArt(CAPETag* tag, const TagLib::String& key, int index, tessel::IMemoryManager* manager);
    ~CCoverArt() override;

    bool isRepaired() override { return m_repaired; }
    tessel::CMimeType getMimeType() override;
    void setMimeType(const tessel::CMimeType& mimeType) override;
    CoverArtType getType() override;
    void setType(CoverArtType type) override;
    tessel::P<tessel::IMemoryBlock> getData() override;
    // Drops the description.
    void setData(tessel::IMemoryBlock& data) override;
    // The whole value: description, its zero byte and the picture bytes.
    uint32_t getSize() override;

private:
    void analyse();

    tessel::P<CAPETag> m_tag;
    int m_index;
    std::unique_ptr<TagLib::APE::Item> m_item;
    tessel::P<tessel::CMimeType> m_mimeType;
    uint32_t m_dataOffset = 0;
    tessel::P<tessel::IMemoryManager> m_memoryManager;
    bool m_repaired = false;
};

// The type of a picture item's key, and the key of a type.
CoverArtType coverArtTypeFromKey(const TagLib::String& key);
TagLib::String coverArtKey(CoverArtType type);

} // namespace filetag::apetag
