#include "filetag/opustag/COPUSTag.h"

#include "filetag/fileTagUtils.h"

#include <taglib/opusfile.h>
#include <taglib/xiphcomment.h>

using namespace tessel;

namespace filetag::opustag {

COPUSTag::COPUSTag(const IURI& uri) : CXiphCommentTag(uri) {}

TagLib::File* COPUSTag::createFile() {
    return new TagLib::Ogg::Opus::File(fileName().c_str(), true, TagLib::AudioProperties::Average);
}

TagLib::Ogg::XiphComment* COPUSTag::takeComment(TagLib::File* file) {
    return static_cast<TagLib::Ogg::Opus::File*>(file)->tag();
}

P<ICoverArt> COPUSTag::createEntryCoverArt(TagLib::Ogg::XiphComment* comment, const TagLib::String& entry) {
    return make<CCoverArt>(comment, entry, m_memoryManager);
}

} // namespace filetag::opustag
