#pragma once

#include "filetag/CXiphCommentTag.h"

namespace filetag::oggtag {

// The tag of an Ogg Vorbis file: its Vorbis comment block, pictures included.
class COGGTag : public CXiphCommentTag {
public:
    explicit COGGTag(const tessel::IURI& uri);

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

} // namespace filetag::oggtag
