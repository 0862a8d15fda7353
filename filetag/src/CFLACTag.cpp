#include "filetag/flactag/CFLACTag.h"

#include "filetag/fileTagUtils.h"


#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/xiphcomment.h>

using namespace tessel;

namespace filetag::flactag {

CFLACTag::CFLACTag(const IURI& uri) : CXiphCommentTag(uri) {}

TagLib::File* CFLACTag::createFile() {
    return new TagLib::FLAC::File(fileName().c_str(), TagLib::ID3v2::FrameFactory::instance(), true,
                                  TagLib::AudioProperties::Average);
}

TagLib::Ogg::XiphComment* CFLACTag::takeComment(TagLib::File* file) {
    return static_cast<TagLib::FLAC::File*>(file)->xiphComment(false);
}

P<ICoverArt> CFLACTag::createEntryCoverArt(TagLib::Ogg::XiphComment*, const TagLib::String&) {
    return nullptr;
}

TagLib::FLAC::Picture* CFLACTag::pictureAt(int index) {
    if (!m_file || !m_file->isValid() || index < 0)
        return nullptr;
    TagLib::List<TagLib::FLAC::Picture*> pictures = static_cast<TagLib::FLAC::File*>(m_file)->pictureList();
    return index < int(pictures.size()) ? pictures[unsigned(index)] : nullptr;
}

int CFLACTag::getCoverArtCount() {
    if (!m_file || !m_file->isValid())
        return 0;
    return int(static_cast<TagLib::FLAC::File*>(m_file)->pictureList().size());
}

P<ICoverArt> CFLACTag::getCoverArt(int index) {
    TagLib::FLAC::Picture* picture = pictureAt(index);
    return picture ? P<ICoverArt>(make<CCoverArt>(picture, m_memoryManager)) : nullptr;
}

void CFLACTag::addCoverArt(IMemoryBlock& data, const CMimeType& mimeType, CoverArtType type) {
    if (m_file && m_file->isValid())
        static_cast<TagLib::FLAC::File*>(m_file)->addPicture(makePicture(data, mimeType, type));
}

void CFLACTag::removeCoverArt(int index) {
    if (TagLib::FLAC::Picture* picture = pictureAt(index))
        static_cast<TagLib::FLAC::File*>(m_file)->removePicture(picture, true);
}

CCoverArt::CCoverArt(TagLib::FLAC::Picture* picture, IMemoryManager* manager)
    : m_picture(picture), m_memoryManager(manager) {
    if (isValidMimeType(fromTagLibString(m_picture->mimeType())))
        return;
    m_repaired = true;
    TagLib::ByteVector bytes = m_picture->data();
    P<CMimeType> guessed = guessPictureMimeType(bytes.data(), int(bytes.size()), m_memoryManager);
    m_picture->setMimeType(guessed ? toTagLibString(guessed->toString()) : TagLib::String("image/jpeg"));
}

CCoverArt::~CCoverArt() = default;

CMimeType CCoverArt::getMimeType() {
    return CMimeType(fromTagLibString(m_picture->mimeType()));
}

void CCoverArt::setMimeType(const CMimeType& mimeType) {
    m_picture->setMimeType(toTagLibString(mimeTypeText(mimeType)));
}

CoverArtType CCoverArt::getType() {
    return fromPictureTypeNumber(int(m_picture->type()));
}

void CCoverArt::setType(CoverArtType type) {
    m_picture->setType(TagLib::FLAC::Picture::Type(toPictureTypeNumber(type)));
}

P<IMemoryBlock> CCoverArt::getData() {
    TagLib::ByteVector bytes = m_picture->data();
    return copyToMemoryBlock(bytes.data(), int(bytes.size()), m_memoryManager);
}

void CCoverArt::setData(IMemoryBlock& data) {
    m_picture->setData(TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize())));
}

uint32_t CCoverArt::getSize() {
    return m_picture->data().size();
}

} // namespace filetag::flactag
