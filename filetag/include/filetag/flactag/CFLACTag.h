#pragma once

#include "filetag/CXiphCommentTag.h"

namespace filetag::flactag {

// The tag of a FLAC file: the Vorbis comment block (title and the other generic fields
// also reach any ID3 tag of the file); pictures are the file's picture blocks.
class CFLACTag : public CXiphCommentTag {
public:
    explicit CFLACTag(const tessel::IURI& uri);

    int getCoverArtCount() override;
    tessel::P<ICoverArt> getCoverArt(int index) override;
    void addCoverArt(tessel::IMemoryBlock& data, const tessel::CMimeType& mimeType, CoverArtType type) override;
    void removeCoverArt(int index) override;

protected:
    TagLib::File* createFile() override;
    TagLib::Ogg::XiphComment* takeComment(TagLib::File* file) override;
    tessel::P<ICoverArt> createEntryCoverArt(TagLib::Ogg::XiphComment* comment, const TagLib::String& entry) override;

private:
    TagLib::FLAC::Picture* pictureAt(int index);
};

// One picture block, borrowed from the file object.
class CCoverArt : public tessel::CObject, public virtual ICoverArt {
public:
    CCoverArt(TagLib::FLAC::Picture* picture, tessel::IMemoryManager* manager);
    ~CCoverArt() override;

    bool isRepaired() override { return m_repaired; }
    tessel::CMimeType getMimeType() override;
    void setMimeType(const tessel::CMimeType& mimeType) override;
    CoverArtType getType() override;
    void setType(CoverArtType type) override;
    tessel::P<tessel::IMemoryBlock> getData() override;
    void setData(tessel::IMemoryBlock& data) override;
    uint32_t getSize() override;

private:
    TagLib::FLAC::Picture* m_picture;
    tessel::P<tessel::IMemoryManager> m_memoryManager;
    bool m_repaired = false;
};

} // namespace filetag::flactag
