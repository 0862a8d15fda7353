#pragma once

#include "filetag/CXiphCommentTag.h"

namespace filetag::opustag {

// The tag of an Ogg Opus file: its Vorbis comment block, pictures included.
class COPUSTag : public CXiphCommentTag {
public:
    explicit COPUSTag(const tessel::IURI& uri);

protected:
    TagLib::File* createFile() override;
    TagLib::Ogg::XiphComment* takeComment(TagLib::File* file) override;
    tessel::P<ICoverArt> createEntryCoverArt(TagLib::Ogg::XiphComment* comment, const TagLib::String& entry) override;
};

// A picture of the comment block.
class CCoverArt : public CXiphEntryCoverArt {
public:
    using CXiphEntryCoverArt::CXiphEntryCoverArt;
};

} // namespace filetag::opustag
