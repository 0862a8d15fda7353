#pragma once

#include "filetag/CCoverArtFileTagBase.h"

#include <memory>

namespace TagLib::ASF {
class File;
class Tag;
class Picture;
} // namespace TagLib::ASF

namespace filetag::wmatag {

// The tag of an ASF (WMA) file: generic fields and named attributes; pictures are the
// "WM/Picture" attributes.
class CWMATag : public CCoverArtFileTagBase {
public:
    explicit CWMATag(const tessel::IURI& uri);
    ~CWMATag() override;

    bool isOpen() override;
    void open() override;
    void close() override;
    void save() override;
    void setTitle(const tessel::String& value) override;
    tessel::String getTitle() override;
    void setArtist(const tessel::String& value) override;
    tessel::String getArtist() override;
    void setAlbum(const tessel::String& value) override;
    tessel::String getAlbum() override;
    void setAlbumArtist(const tessel::String& value) override;
    tessel::String getAlbumArtist() override;
    // Written as text to both "WM/Track" and "WM/TrackNumber"; read from "WM/TrackNumber"
    // first, a number attribute as its decimal text.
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
    // A picture object over a copy: its setters never change the tag.
    tessel::P<ICoverArt> getCoverArt(int index) override;
    void addCoverArt(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType, CoverArtType type) override;
    void removeCoverArt(int index) override;

private:
    TagLib::ASF::Tag* tag();
    tessel::String firstAttributeText(const char* name);
    void setTextAttribute(const char* name, const tessel::String& value);

    TagLib::ASF::File* m_file = nullptr;
};

// A copy of one ASF picture; it stays usable after its tag is closed.
class CCoverArt : public tessel::CObject, public virtual ICoverArt {
public:
    CCoverArt(const TagLib::ASF::Picture& picture, tessel::IMemoryManager* manager);
    ~CCoverArt() override;

    bool isRepaired() override { return m_mimeRepaired; }
    tessel::CMimeType getMimeType() override;
    void setMimeType(const tessel::CMimeType& mimeType) override;
    CoverArtType getType() override;
    void setType(CoverArtType type) override;
    tessel::P<tessel::IMemoryBlock> getData() override;
    void setData(tessel::IMemoryBlock& data) override;
    uint32_t getSize() override;

private:
    std::unique_ptr<TagLib::ASF::Picture> m_picture;
    tessel::P<tessel::IMemoryManager> m_memoryManager;
    bool m_mimeRepaired = false;
};

} // namespace filetag::wmatag
