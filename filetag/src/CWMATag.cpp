#include "filetag/wmatag/CWMATag.h"

#include "filetag/fileTagUtils.h"
#include "savedFile.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>

using namespace tessel;

namespace filetag::wmatag {

namespace {

String emptyText() {
    return String(u"");
}

// A number attribute as its decimal text, any other as its text.
String attributeText(const TagLib::ASF::Attribute& attribute) {
    if (attribute.type() == TagLib::ASF::Attribute::DWordType)
        return int64ToString(int64_t(attribute.toUInt()));
    return fromTagLibString(attribute.toString());
}

TagLib::ByteVector toByteVector(IMemoryBlock& data) {
    return TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize()));
}

} // namespace

CWMATag::CWMATag(const IURI& uri) : CCoverArtFileTagBase(uri) {}

CWMATag::~CWMATag() {
    close();
}

bool CWMATag::isOpen() {
    return m_file != nullptr;
}

void CWMATag::open() {
    if (m_file)
        return;
    m_file = new TagLib::ASF::File(fileName().c_str(), true, TagLib::AudioProperties::Average);
}

void CWMATag::close() {
    delete m_file;
    m_file = nullptr;
}

void CWMATag::save() {
    if (m_file && m_file->isValid())
        saveAndFlush(m_file);
}

TagLib::ASF::Tag* CWMATag::tag() {
    return m_file && m_file->isValid() ? m_file->tag() : nullptr;
}

#define WMA_GENERIC_FIELD(Name, getter, setter)                                                                        \
    void CWMATag::set##Name(const String& value) {                                                                    \
        if (TagLib::ASF::Tag* asf = tag())                                                                             \
            asf->setter(toTagLibString(value));                                                                        \
    }                                                                                                                  \
    String CWMATag::get##Name() {                                                                                      \
        TagLib::ASF::Tag* asf = tag();                                                                                 \
        return asf ? fromTagLibString(asf->getter()) : emptyText();                                                    \
    }

WMA_GENERIC_FIELD(Title, title, setTitle)
WMA_GENERIC_FIELD(Artist, artist, setArtist)
WMA_GENERIC_FIELD(Album, album, setAlbum)
WMA_GENERIC_FIELD(Genre, genre, setGenre)
WMA_GENERIC_FIELD(Comment, comment, setComment)

#undef WMA_GENERIC_FIELD

String CWMATag::firstAttributeText(const char* name) {
    TagLib::ASF::Tag* asf = tag();
    if (!asf || !asf->contains(name))
        return emptyText();
    TagLib::ASF::AttributeList attributes = asf->attribute(name);
    if (attributes.isEmpty() || attributes.front().type() != TagLib::ASF::Attribute::UnicodeType)
        return emptyText();
    return fromTagLibString(attributes.front().toString());
}

void CWMATag::setTextAttribute(const char* name, const String& value) {
    if (TagLib::ASF::Tag* asf = tag())
        asf->setAttribute(name, TagLib::ASF::Attribute(toTagLibString(value)));
}

void CWMATag::setAlbumArtist(const String& value) {
    setTextAttribute("WM/AlbumArtist", value);
}

String CWMATag::getAlbumArtist() {
    return firstAttributeText("WM/AlbumArtist");
}

void CWMATag::setTrackNumber(const String& value) {
    setTextAttribute("WM/Track", value);
    setTextAttribute("WM/TrackNumber", value);
}

String CWMATag::getTrackNumber() {
    TagLib::ASF::Tag* asf = tag();
    if (!asf)
        return emptyText();
    String result = emptyText();
    for (const char* name : {"WM/TrackNumber", "WM/Track"}) {
        if (!result->isEmpty())
            break;
        if (!asf->contains(name))
            continue;
        TagLib::ASF::AttributeList attributes = asf->attribute(name);
        if (!attributes.isEmpty())
            result = attributeText(attributes.front());
    }
    return result;
}

void CWMATag::setYear(const String& value) {
    setTextAttribute("WM/Year", value);
}

String CWMATag::getYear() {
    return firstAttributeText("WM/Year");
}

int CWMATag::getCoverArtCount() {
    TagLib::ASF::Tag* asf = tag();
    if (!asf || !asf->contains("WM/Picture"))
        return 0;
    return int(asf->attribute("WM/Picture").size());
}

P<ICoverArt> CWMATag::getCoverArt(int index) {
    if (index < 0 || index >= getCoverArtCount())
        return nullptr;
    TagLib::ASF::AttributeList attributes = tag()->attribute("WM/Picture");
    return make<CCoverArt>(attributes[unsigned(index)].toPicture(), m_memoryManager);
}

void CWMATag::addCoverArt(IMemoryBlock& data, const CMimeType& mimeType, CoverArtType type) {
    TagLib::ASF::Tag* asf = tag();
    if (!asf)
        return;
    TagLib::ASF::Picture picture;
    picture.setPicture(toByteVector(data));
    picture.setMimeType(toTagLibString(mimeTypeText(mimeType)));
    picture.setType(TagLib::ASF::Picture::Type(toPictureTypeNumber(type)));
    asf->addAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
}

void CWMATag::removeCoverArt(int index) {
    TagLib::ASF::Tag* asf = tag();
    if (!asf || !asf->contains("WM/Picture"))
        return;
    TagLib::ASF::AttributeList kept;
    TagLib::ASF::AttributeList attributes = asf->attribute("WM/Picture");
    for (unsigned i = 0; i < attributes.size(); ++i) {
        if (int(i) != index)
            kept.append(attributes[i]);
    }
    asf->removeItem("WM/Picture");
    for (const TagLib::ASF::Attribute& attribute : kept)
        asf->addAttribute("WM/Picture", attribute);
}

CCoverArt::CCoverArt(const TagLib::ASF::Picture& picture, IMemoryManager* manager)
    : m_picture(new TagLib::ASF::Picture()), m_memoryManager(manager) {
    // Field by field: TagLib's pictures share their data, and the copy must stand alone.
    m_picture->setMimeType(picture.mimeType());
    m_picture->setType(picture.type());
    m_picture->setDescription(picture.description());
    m_picture->setPicture(picture.picture());
    if (isValidMimeType(fromTagLibString(m_picture->mimeType())))
        return;
    m_mimeRepaired = true;
    TagLib::ByteVector bytes = m_picture->picture();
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
    m_picture->setType(TagLib::ASF::Picture::Type(toPictureTypeNumber(type)));
}

P<IMemoryBlock> CCoverArt::getData() {
    TagLib::ByteVector bytes = m_picture->picture();
    return copyToMemoryBlock(bytes.data(), int(bytes.size()), m_memoryManager);
}

void CCoverArt::setData(IMemoryBlock& data) {
    m_picture->setPicture(toByteVector(data));
}

uint32_t CCoverArt::getSize() {
    return m_picture->picture().size();
}

} // namespace filetag::wmatag
