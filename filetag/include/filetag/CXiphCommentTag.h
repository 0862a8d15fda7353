#pragma once

#include "filetag/CCoverArtFileTagBase.h"

#include <memory>

namespace TagLib {
class File;
class String;
namespace Ogg {
class XiphComment;
}
namespace FLAC {
class Picture;
}
} // namespace TagLib

namespace filetag {

// The field logic that the FLAC, Ogg Vorbis and Opus tags share: a Vorbis comment block
// beside TagLib's generic tag. Pictures are those of the comment block, held there as
// Base64 entries; FLAC overrides them with its picture blocks.
class CXiphCommentTag : public CCoverArtFileTagBase {
public:
    explicit CXiphCommentTag(const tessel::IURI& uri);
    ~CXiphCommentTag() override;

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
    // "ALBUMARTIST"
    void setAlbumArtist(const tessel::String& value) override;
    tessel::String getAlbumArtist() override;
    // Read from "TRACKNUMBER", else "TRACKNUM"; written to "TRACKNUMBER" alone.
    void setTrackNumber(const tessel::String& value) override;
    tessel::String getTrackNumber() override;
    // Read from "DATE", else "YEAR"; written to "DATE" alone.
    void setYear(const tessel::String& value) override;
    tessel::String getYear() override;
    void setGenre(const tessel::String& value) override;
    tessel::String getGenre() override;
    void setComment(const tessel::String& value) override;
    tessel::String getComment() override;
    uint32_t getSupportedFields() override { return 1023; }

    int getCoverArtCount() override;
    tessel::P<ICoverArt> getCoverArt(int index) override;
    void addCoverArt(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType, CoverArtType type) override;
    void removeCoverArt(int index) override;

protected:
    // The kind's TagLib file object, and its comment block (none for a FLAC file without one).
    virtual TagLib::File* createFile() = 0;
    virtual TagLib::Ogg::XiphComment* takeComment(TagLib::File* file) = 0;
    // The picture object of a comment-block entry.
    virtual tessel::P<ICoverArt> createEntryCoverArt(TagLib::Ogg::XiphComment* comment,
                                                     const TagLib::String& entry) = 0;
    static TagLib::FLAC::Picture* makePicture(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType,
                                              CoverArtType type);

    tessel::String firstValue(const char* key, const char* secondKey);
    void setValue(const char* key, const char* removedKey, const tessel::String& value);

    TagLib::File* m_file = nullptr;
    TagLib::Ogg::XiphComment* m_comment = nullptr;
};

// A picture held in a comment block as a Base64 entry: the object works on its own parsed
// copy and writes a change back over the last entry that still equals the one it was made
// from; when none does, the change stays in the object.
class CXiphEntryCoverArt : public tessel::CObject, public virtual ICoverArt {
public:
    CXiphEntryCoverArt(TagLib::Ogg::XiphComment* comment, const TagLib::String& entry,
                       tessel::IMemoryManager* manager);
    ~CXiphEntryCoverArt() override;

    bool isRepaired() override { return m_repaired; }
    tessel::CMimeType getMimeType() override;
    void setMimeType(const tessel::CMimeType& mimeType) override;
    CoverArtType getType() override;
    void setType(CoverArtType type) override;
    tessel::P<tessel::IMemoryBlock> getData() override;
    void setData(tessel::IMemoryBlock& data) override;
    uint32_t getSize() override;

private:
    void writeBack();

    std::unique_ptr<TagLib::FLAC::Picture> m_picture;
    std::unique_ptr<TagLib::String> m_entry;
    TagLib::Ogg::XiphComment* m_comment;
    tessel::P<tessel::IMemoryManager> m_memoryManager;
    bool m_repaired = false;
};

// The Base64 entry of a picture: its FLAC picture block, encoded.
TagLib::String pictureEntry(const TagLib::FLAC::Picture& picture);

} // namespace filetag
