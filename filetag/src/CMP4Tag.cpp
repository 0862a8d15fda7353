#include "filetag/mp4tag/CMP4Tag.h"

#include "filetag/fileTagUtils.h"
#include "savedFile.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4item.h>
#include <taglib/mp4tag.h>

using namespace tessel;

namespace filetag::mp4tag {

namespace {

String emptyText() {
    return String(u"");
}

} // namespace

CMP4Tag::CMP4Tag(const IURI& uri) : CCoverArtFileTagBase(uri) {}

CMP4Tag::~CMP4Tag() {
    close();
}

bool CMP4Tag::isOpen() {
    return m_file != nullptr;
}

void CMP4Tag::open() {
    if (m_file)
        return;
    m_file = new TagLib::MP4::File(fileName().c_str(), true, TagLib::AudioProperties::Average);
}

void CMP4Tag::close() {
    delete m_file;
    m_file = nullptr;
}

void CMP4Tag::save() {
    if (m_file && m_file->isValid())
        saveAndFlush(m_file);
}

TagLib::MP4::Tag* CMP4Tag::tag() {
    return m_file && m_file->isValid() ? m_file->tag() : nullptr;
}

#define MP4_GENERIC_FIELD(Name, getter, setter)                                                                        \
    void CMP4Tag::set##Name(const String& value) {                                                                    \
        if (TagLib::MP4::Tag* mp4 = tag())                                                                             \
            mp4->setter(toTagLibString(value));                                                                        \
    }                                                                                                                  \
    String CMP4Tag::get##Name() {                                                                                      \
        TagLib::MP4::Tag* mp4 = tag();                                                                                 \
        return mp4 ? fromTagLibString(mp4->getter()) : emptyText();                                                    \
    }

MP4_GENERIC_FIELD(Title, title, setTitle)
MP4_GENERIC_FIELD(Artist, artist, setArtist)
MP4_GENERIC_FIELD(Album, album, setAlbum)
MP4_GENERIC_FIELD(Genre, genre, setGenre)
MP4_GENERIC_FIELD(Comment, comment, setComment)

#undef MP4_GENERIC_FIELD

void CMP4Tag::setAlbumArtist(const String& value) {
    if (TagLib::MP4::Tag* mp4 = tag())
        mp4->setItem("aART", TagLib::MP4::Item(TagLib::StringList(toTagLibString(value))));
}

String CMP4Tag::getAlbumArtist() {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4 || !mp4->contains("aART"))
        return emptyText();
    return fromTagLibString(mp4->item("aART").toStringList().toString(", "));
}

void CMP4Tag::setTrackNumber(const String& value) {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4)
        return;
    try {
        String numberText = value;
        String totalText = emptyText();
        IString::Position slash = value->find(char32_t('/'));
        if (slash != IString::NOT_FOUND) {
            numberText = String(value->slice(0, slash.index));
            totalText = String(value->slice(slash.index + 1, -1));
            // Only the piece up to a further "/" counts as the total.
            IString::Position next = totalText->find(char32_t('/'));
            if (next != IString::NOT_FOUND)
                totalText = String(totalText->slice(0, next.index));
        }
        int32_t number = parseInt(numberText, 10);
        int32_t total = parseIntOrDefault(totalText, 0, 10);
        mp4->setItem("trkn", TagLib::MP4::Item(number, total));
    } catch (const CException&) {
        mp4->setTrack(0);
    }
}

String CMP4Tag::getTrackNumber() {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4 || !mp4->contains("trkn"))
        return emptyText();
    TagLib::MP4::Item::IntPair pair = mp4->item("trkn").toIntPair();
    if (pair.first <= 0)
        return emptyText();
    char text[32];
    if (pair.second > 0)
        formatStringC(text, sizeof(text), "%02d/%02d", pair.first, pair.second);
    else
        formatStringC(text, sizeof(text), "%02d", pair.first);
    return String(fromCodePage(text));
}

void CMP4Tag::setYear(const String& value) {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4)
        return;
    try {
        int32_t year = parseInt(value, 10);
        mp4->setYear(year < 0 ? 0u : unsigned(year));
    } catch (const CException&) {
        mp4->setYear(0);
    }
}

String CMP4Tag::getYear() {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4)
        return emptyText();
    return int64ToString(int64_t(mp4->year()));
}

int CMP4Tag::getCoverArtCount() {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4 || !mp4->contains("covr"))
        return 0;
    return int(mp4->item("covr").toCoverArtList().size());
}

P<ICoverArt> CMP4Tag::getCoverArt(int index) {
    if (index < 0 || index >= getCoverArtCount())
        return nullptr;
    TagLib::MP4::CoverArtList pictures = tag()->item("covr").toCoverArtList();
    return make<CCoverArt>(pictures[unsigned(index)], index == 0 ? COVERARTTYPE_FRONTCOVER : COVERARTTYPE_OTHER,
                           m_memoryManager);
}

void CMP4Tag::addCoverArt(IMemoryBlock& data, const CMimeType& mimeType, CoverArtType) {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4)
        return;
    if (!mp4->contains("covr"))
        mp4->setItem("covr", TagLib::MP4::Item(TagLib::MP4::CoverArtList()));
    String text = mimeTypeText(mimeType);
    TagLib::MP4::CoverArt::Format format;
    if (text->equals("image/jpeg"))
        format = TagLib::MP4::CoverArt::JPEG;
    else if (text->equals("image/png"))
        format = TagLib::MP4::CoverArt::PNG;
    else
        throw CException(String::concat("Unsupported mime type '", text) + u"')");
    TagLib::MP4::CoverArtList pictures = mp4->item("covr").toCoverArtList();
    pictures.append(TagLib::MP4::CoverArt(
        format, TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize()))));
    mp4->setItem("covr", TagLib::MP4::Item(pictures));
}

void CMP4Tag::removeCoverArt(int index) {
    TagLib::MP4::Tag* mp4 = tag();
    if (!mp4 || !mp4->contains("covr"))
        return;
    TagLib::MP4::CoverArtList pictures = mp4->item("covr").toCoverArtList();
    TagLib::MP4::CoverArtList kept;
    int position = 0;
    for (const TagLib::MP4::CoverArt& picture : pictures) {
        if (position++ != index)
            kept.append(picture);
    }
    mp4->setItem("covr", TagLib::MP4::Item(kept));
}

CCoverArt::CCoverArt(const TagLib::MP4::CoverArt& picture, CoverArtType type, IMemoryManager* manager)
    : m_picture(new TagLib::MP4::CoverArt(picture)), m_type(type), m_memoryManager(manager) {}

CCoverArt::~CCoverArt() = default;

CMimeType CCoverArt::getMimeType() {
    switch (m_picture->format()) {
    case TagLib::MP4::CoverArt::JPEG:
        return CMimeType(String(u"image"), String(u"jpeg"));
    case TagLib::MP4::CoverArt::PNG:
        return CMimeType(String(u"image"), String(u"png"));
    case TagLib::MP4::CoverArt::GIF:
        return CMimeType(String(u"image"), String(u"gif"));
    case TagLib::MP4::CoverArt::BMP:
        return CMimeType(String(u"image"), String(u"bmp"));
    default:
        return CMimeType(String(u"image"), String(u"unknown"));
    }
}

P<IMemoryBlock> CCoverArt::getData() {
    TagLib::ByteVector bytes = m_picture->data();
    return copyToMemoryBlock(bytes.data(), int(bytes.size()), m_memoryManager);
}

uint32_t CCoverArt::getSize() {
    return m_picture->data().size();
}

} // namespace filetag::mp4tag
