#include "filetag/id3tag/CID3Tag.h"

#include "filetag/fileTagUtils.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CMemoryManager.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <cstring>
#include <iterator>

using namespace tessel;

namespace filetag::id3tag {

namespace {

String emptyText() {
    return String(u"");
}

// The text before the first "/", or the whole text.
String beforeSlash(const String& value) {
    IString::Position slash = value->find(char32_t('/'));
    if (slash == IString::NOT_FOUND)
        return value;
    return String(value->slice(0, slash.index));
}

uint32_t parseOrZero(const String& text) {
    try {
        int32_t number = parseInt(text, 10);
        return number < 0 ? 0 : uint32_t(number);
    } catch (const CException&) {
        return 0;
    }
}

} // namespace

CID3Tag::CID3Tag(const IURI& uri) : CCoverArtFileTagBase(uri) {}

CID3Tag::~CID3Tag() {
    close();
}

bool CID3Tag::isOpen() {
    return m_file != nullptr;
}

void CID3Tag::open() {
    if (m_file)
        return;
    m_file = new TagLib::MPEG::File(fileName().c_str(), TagLib::ID3v2::FrameFactory::instance(), false,
                                    TagLib::AudioProperties::Average);
    m_id3v2 = m_file->ID3v2Tag(false);
    m_id3v1 = m_file->ID3v1Tag(false);
}

void CID3Tag::close() {
    if (!m_file)
        return;
    delete m_file;
    m_file = nullptr;
    m_id3v2 = nullptr;
    m_id3v1 = nullptr;
}

void CID3Tag::save() {
    if (!m_file)
        return;
    m_file->save(TagLib::MPEG::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3, TagLib::File::Duplicate);
    // Hands the bytes still buffered to the system (see saveAndFlush).
    m_file->seek(0);
}

#define ID3_GENERIC_FIELD(Name, getter, setter)                                                                        \
    void CID3Tag::set##Name(const String& value) {                                                                    \
        if (m_file && m_file->tag())                                                                                   \
            m_file->tag()->setter(toTagLibString(value));                                                              \
    }                                                                                                                  \
    String CID3Tag::get##Name() {                                                                                      \
        if (!m_file || !m_file->tag())                                                                                 \
            return emptyText();                                                                                        \
        return fromTagLibString(m_file->tag()->getter());                                                              \
    }

ID3_GENERIC_FIELD(Title, title, setTitle)
ID3_GENERIC_FIELD(Artist, artist, setArtist)
ID3_GENERIC_FIELD(Album, album, setAlbum)
ID3_GENERIC_FIELD(Genre, genre, setGenre)
ID3_GENERIC_FIELD(Comment, comment, setComment)

#undef ID3_GENERIC_FIELD

String CID3Tag::firstFrameText(const char* id) {
    if (!m_id3v2)
        return emptyText();
    const TagLib::ID3v2::FrameList& frames = m_id3v2->frameList(id);
    if (frames.isEmpty())
        return emptyText();
    return fromTagLibString(frames.front()->toString());
}

void CID3Tag::setTextFrame(const char* id, const String& value) {
    if (!m_id3v2)
        return;
    m_id3v2->removeFrames(id);
    if (value->isEmpty())
        return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(toTagLibString(value));
    m_id3v2->addFrame(frame);
}

void CID3Tag::setAlbumArtist(const String& value) {
    setTextFrame("TPE2", value);
}

String CID3Tag::getAlbumArtist() {
    return firstFrameText("TPE2");
}

void CID3Tag::setTrackNumber(const String& value) {
    if (m_id3v1)
        m_id3v1->setTrack(parseOrZero(beforeSlash(value)));
    setTextFrame("TRCK", value);
}

String CID3Tag::getTrackNumber() {
    if (m_id3v2 && !m_id3v2->frameList("TRCK").isEmpty())
        return firstFrameText("TRCK");
    if (m_id3v1 && m_id3v1->track() != 0)
        return intToString(int32_t(m_id3v1->track()));
    return emptyText();
}

void CID3Tag::setYear(const String& value) {
    if (m_id3v1)
        m_id3v1->setYear(parseOrZero(value));
    setTextFrame("TDRC", value);
}

String CID3Tag::getYear() {
    return firstFrameText("TDRC");
}

TagLib::ID3v2::AttachedPictureFrame* CID3Tag::pictureFrame(int index) {
    if (!m_id3v2 || index < 0)
        return nullptr;
    const TagLib::ID3v2::FrameList& frames = m_id3v2->frameList("APIC");
    if (index >= int(frames.size()))
        return nullptr;
    auto it = frames.begin();
    std::advance(it, index);
    return dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(*it);
}

int CID3Tag::getCoverArtCount() {
    return m_id3v2 ? int(m_id3v2->frameList("APIC").size()) : 0;
}

P<ICoverArt> CID3Tag::getCoverArt(int index) {
    TagLib::ID3v2::AttachedPictureFrame* frame = pictureFrame(index);
    if (!frame)
        return nullptr;
    return make<CCoverArt>(frame, m_memoryManager);
}

void CID3Tag::addCoverArt(IMemoryBlock& data, const CMimeType& mimeType, CoverArtType type) {
    if (!m_id3v2)
        return;
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame();
    frame->setTextEncoding(TagLib::ID3v2::FrameFactory::instance()->defaultTextEncoding());
    frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize())));
    frame->setMimeType(toTagLibString(mimeTypeText(mimeType)));
    TagLib::ID3v2::AttachedPictureFrame::Type number = TagLib::ID3v2::AttachedPictureFrame::Other;
    if (type == COVERARTTYPE_FRONTCOVER)
        number = TagLib::ID3v2::AttachedPictureFrame::FrontCover;
    else if (type == COVERARTTYPE_BACKCOVER)
        number = TagLib::ID3v2::AttachedPictureFrame::BackCover;
    frame->setType(number);
    m_id3v2->addFrame(frame);
}

void CID3Tag::removeCoverArt(int index) {
    if (!m_id3v2 || index < 0)
        return;
    const TagLib::ID3v2::FrameList& frames = m_id3v2->frameList("APIC");
    if (index >= int(frames.size()))
        return;
    auto it = frames.begin();
    std::advance(it, index);
    m_id3v2->removeFrame(*it, true);
}

CCoverArt::CCoverArt(TagLib::ID3v2::AttachedPictureFrame* frame, IMemoryManager* manager)
    : m_frame(frame), m_memoryManager(manager) {
    if (!m_memoryManager)
        m_memoryManager = make<CMemoryManager>(30);
    String oldText = fromTagLibString(m_frame->mimeType());
    if (isValidMimeType(oldText))
        return;
    m_mimeRepaired = true;
    TagLib::ByteVector picture = m_frame->picture();
    if (picture.isEmpty()) {
        m_frame->setMimeType("image/jpeg");
        return;
    }
    if (P<CMimeType> guessed = guessPictureMimeType(picture.data(), int(picture.size()), m_memoryManager)) {
        m_frame->setMimeType(toTagLibString(guessed->toString()));
        return;
    }
    if (oldText->isEmpty() || oldText->equalsNoCase("jpg") || oldText->equalsNoCase("jpeg"))
        m_frame->setMimeType("image/jpeg");
    else if (oldText->equalsNoCase("png"))
        m_frame->setMimeType("image/png");
}

CCoverArt::~CCoverArt() = default;

CMimeType CCoverArt::getMimeType() {
    return CMimeType(fromTagLibString(m_frame->mimeType()));
}

void CCoverArt::setMimeType(const CMimeType& mimeType) {
    m_frame->setMimeType(toTagLibString(mimeTypeText(mimeType)));
}

CoverArtType CCoverArt::getType() {
    return fromPictureTypeNumber(int(m_frame->type()));
}

void CCoverArt::setType(CoverArtType type) {
    m_frame->setType(TagLib::ID3v2::AttachedPictureFrame::Type(toPictureTypeNumber(type)));
}

P<IMemoryBlock> CCoverArt::getData() {
    TagLib::ByteVector picture = m_frame->picture();
    if (picture.isEmpty())
        return nullptr;
    String subtype = emptyText();
    try {
        subtype = CMimeType(fromTagLibString(m_frame->mimeType())).subtype;
    } catch (const CException&) {
    }
    if ((subtype->endsWithNoCase("jpeg") || subtype->endsWithNoCase("jpg")) && picture.size() >= 5 &&
        uint8_t(picture[0]) == 0x10 && std::memcmp(picture.data() + 1, "JFIF", 4) == 0) {
        // Some writers dropped the first five bytes of the JPEG stream: put them back.
        static const uint8_t start[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
        P<IMemoryBlock> block = createMemoryBlock(int(picture.size()) + 5, m_memoryManager);
        std::memcpy(block->getData(), start, 5);
        std::memcpy(block->getData() + 5, picture.data(), picture.size());
        m_dataRepaired = true;
        return block;
    }
    return copyToMemoryBlock(picture.data(), int(picture.size()), m_memoryManager);
}

void CCoverArt::setData(IMemoryBlock& data) {
    m_frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize())));
    if (m_dataRepaired)
        m_frame->setDescription(TagLib::String());
}

uint32_t CCoverArt::getSize() {
    return m_frame->picture().size();
}

P<IArray> getGenreNames() {
    static const char* const kNames[] = {
        "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
        "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
        "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
        "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
        "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
        "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
        "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
        "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
        "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
        // The extension list, without two of its names.
        "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
        "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
        "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
        "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Satire", "Slow Jam", "Club", "Tango",
        "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
        "Drum Solo", "Acapella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
        "Terror", "Indie", "BritPop", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal",
        "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Trash Metal", "Anime", "Jpop",
        "Synthpop",
    };
    P<CArray> names = make<CArray>(10);
    for (const char* name : kNames)
        names->add(String(fromCodePage(name)).get());
    return names;
}

} // namespace filetag::id3tag
