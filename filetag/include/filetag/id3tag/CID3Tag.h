#pragma once

#include "filetag/CCoverArtFileTagBase.h"

#include "tessel/IArray.h"

namespace TagLib {
namespace MPEG {
class File;
}
namespace ID3v1 {
class Tag;
}
namespace ID3v2 {
class Tag;
class AttachedPictureFrame;
} // namespace ID3v2
} // namespace TagLib

namespace filetag::id3tag {

// The tag of an MPEG audio file: ID3v2 as the main store, ID3v1 kept in step for the
// fields it has; pictures are the ID3v2 "APIC" frames.
class CID3Tag : public CCoverArtFileTagBase {
public:
    explicit CID3Tag(const tessel::IURI& uri);
    ~CID3Tag() override;

    bool isOpen() override;
    void open() override;
    void close() override;
    // Written as ID3v2.3 beside ID3v1, and an APE tag the file already has.
    void save() override;
    void setTitle(const tessel::String& value) override;
    tessel::String getTitle() override;
    void setArtist(const tessel::String& value) override;
    tessel::String getArtist() override;
    void setAlbum(const tessel::String& value) override;
    tessel::String getAlbum() override;
    void setAlbumArtist(const tessel::String& value) override;
    tessel::String getAlbumArtist() override;
    // "7/12" stays whole in "TRCK"; ID3v1 gets the 7.
    void setTrackNumber(const tessel::String& value) override;
    tessel::String getTrackNumber() override;
    // The ID3v2 "TDRC" text; ID3v1 gets the value only when it is a whole number.
    void setYear(const tessel::String& value) override;
    tessel::String getYear() override;
    void setGenre(const tessel::String& value) override;
    tessel::String getGenre() override;
    void setComment(const tessel::String& value) override;
    tessel::String getComment() override;
    uint32_t getSupportedFields() override { return 1023; }

    int getCoverArtCount() override;
    tessel::P<ICoverArt> getCoverArt(int index) override;
    // Picture type 3 for the front cover, 4 for the back cover, 0 for any other type.
    void addCoverArt(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType, CoverArtType type) override;
    void removeCoverArt(int index) override;

private:
    TagLib::ID3v2::AttachedPictureFrame* pictureFrame(int index);
    void setTextFrame(const char* id, const tessel::String& value);
    tessel::String firstFrameText(const char* id);

    TagLib::MPEG::File* m_file = nullptr;
    TagLib::ID3v2::Tag* m_id3v2 = nullptr;
    TagLib::ID3v1::Tag* m_id3v1 = nullptr;
};

// One "APIC" frame, borrowed from its tag.
class CCoverArt : public tessel::CObject, public virtual ICoverArt {
public:
    CCoverArt(TagLib::ID3v2::AttachedPictureFrame* frame, tessel::IMemoryManager* manager);
    ~CCoverArt() override;

    bool isRepaired() override { return m_mimeRepaired || m_dataRepaired; }
    tessel::CMimeType getMimeType() override;
    void setMimeType(const tessel::CMimeType& mimeType) override;
    CoverArtType getType() override;
    void setType(CoverArtType type) override;
    // JPEG data stored without its first five bytes (it starts 0x10 "JFIF") comes back whole.
    tessel::P<tessel::IMemoryBlock> getData() override;
    // After a repaired read, also clears the description.
    void setData(tessel::IMemoryBlock& data) override;
    uint32_t getSize() override;

private:
    TagLib::ID3v2::AttachedPictureFrame* m_frame;
    tessel::P<tessel::IMemoryManager> m_memoryManager;
    bool m_mimeRepaired = false;
    bool m_dataRepaired = false;
};

// The genre names offered for editing: 146 texts, the ID3v1 list and most of its extension.
tessel::P<tessel::IArray> getGenreNames();

} // namespace filetag::id3tag
