#include "filetag/oggtag/COGGTag.h"

#include "filetag/fileTagUtils.h"

#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

using namespace tessel;

namespace filetag::oggtag {

COGGTag::COGGTag(const IURI& uri) : CXiphCommentTag(uri) {}

TagLib::File* COGGTag::createFile() {
    return new TagLib::Vorbis::File(fileName().c_str(), true, TagLib::AudioProperties::Average);
}

TagLib::Ogg::XiphComment* COGGTag::takeComment(TagLib::File* file) {
    return static_cast<TagLib::Vorbis::File*>(file)->tag();
}

P<ICoverArt> COGGTag::createEntryCoverArt(TagLib::Ogg::XiphComment* comment, const TagLib::String& entry) {
    return make<CCoverArt>(comment, entry, m_memoryManager);
}

} // namespace filetag::oggtag
