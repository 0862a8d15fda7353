#pragma once

#include "filetag/CCoverArtFileTagBase.h"

#include <memory>

namespace TagLib::MP4 {
class File;
class Tag;
class CoverArt;
} // namespace TagLib::MP4

namespace filetag::mp4tag {

// The tag of an MPEG-4 audio file: the items of its "ilst"; pictures are the "covr" list,
// JPEG and PNG only, without picture types.
class CMP4Tag : public CCoverArtFileTagBase {
public:
    explicit CMP4Tag(const tessel::IURI& uri);
    ~CMP4Tag() override;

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
    // "aART"; several strings read joined with ", ".
    void setAlbumArtist(const tessel::String& value) override;
    tessel::String getAlbumArtist() override;
    // "trkn" as a pair: "7/12" is stored as (7, 12) and reads "07/12".
    void setTrackNumber(const tessel::String& value) override;
    tessel::String getTrackNumber() override;
    // A number; "0" when the file has none.
    void setYear(const tessel::String& value) override;
    tessel::String getYear() override;
    void setGenre(const tessel::String& value) override;
    tessel::String getGenre() override;
    void setComment(const tessel::String& value) override;
    tessel::String getComment() override;
    uint32_t getSupportedFields() override { return 511; }

    int getCoverArtCount() override;
    // Index 0 reads as the front cover, every other one as COVERARTTYPE_OTHER.
    tessel::P<ICoverArt> getCoverArt(int index) override;
    // CException "Unsupported mime type '...')" for anything but JPEG and PNG.
    void addCoverArt(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType, CoverArtType type) override;
    void removeCoverArt(int index) override;

private:
    TagLib::MP4::Tag* tag();

    TagLib::MP4::File* m_file = nullptr;
};

// A read-only copy of one "covr" picture.
class CCoverArt : public tessel::CObject, public virtual ICoverArt {
public:
    CCoverArt(const TagLib::MP4::CoverArt& picture, CoverArtType type, tessel::IMemoryManager* manager);
    ~CCoverArt() override;

    bool isRepaired() override { return false; }
    tessel::CMimeType getMimeType() override;
    void setMimeType(const tessel::CMimeType&) override {}
    CoverArtType getType() override { return m_type; }
    void setType(CoverArtType) override {}
    tessel::P<tessel::IMemoryBlock> getData() override;
    void setData(tessel::IMemoryBlock&) override {}
    // The byte count, as getData gives them.
    uint32_t getSize() override;

private:
    std::unique_ptr<TagLib::MP4::CoverArt> m_picture;
    CoverArtType m_type;
    tessel::P<tessel::IMemoryManager> m_memoryManager;
};

} // namespace filetag::mp4tag
