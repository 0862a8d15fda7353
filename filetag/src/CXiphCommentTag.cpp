#include "filetag/CXiphCommentTag.h"

#include "filetag/fileTagUtils.h"
#include "savedFile.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/byteText.h"
#include "tessel/stringConv.h"

#include <taglib/flacpicture.h>
#include <taglib/tfile.h>
#include <taglib/xiphcomment.h>

#include <vector>

using namespace tessel;

namespace filetag {

namespace {

String emptyText() {
    return String(u"");
}

TagLib::ByteVector toByteVector(IMemoryBlock& data) {
    return TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize()));
}

// The picture of a Base64 entry; none when the entry does not decode to a picture block.
TagLib::FLAC::Picture* parseEntry(const TagLib::String& entry, IMemoryManager* manager) {
    std::string text = entry.to8Bit(false);
    P<IMemoryBlock> block;
    try {
        block = decodeBase64(text.data(), int(text.size()), manager);
    } catch (const CException&) {
        return nullptr;
    }
    auto* picture = new TagLib::FLAC::Picture();
    if (block && block->getSize() > 0)
        picture->parse(TagLib::ByteVector(reinterpret_cast<const char*>(block->getData()), unsigned(block->getSize())));
    return picture;
}

} // namespace

TagLib::String pictureEntry(const TagLib::FLAC::Picture& picture) {
    TagLib::ByteVector block = picture.render();
    String text = encodeBase64(reinterpret_cast<const unsigned char*>(block.data()), int(block.size()));
    String latin1 = toLatin1(text);
    return TagLib::String(std::string(reinterpret_cast<const char*>(latin1->getData()), size_t(latin1->getByteLength())),
                          TagLib::String::Latin1);
}

CXiphCommentTag::CXiphCommentTag(const IURI& uri) : CCoverArtFileTagBase(uri) {}

CXiphCommentTag::~CXiphCommentTag() {
    close();
}

bool CXiphCommentTag::isOpen() {
    return m_file != nullptr;
}

void CXiphCommentTag::open() {
    if (m_file)
        return;
    m_file = createFile();
    m_comment = m_file->isValid() ? takeComment(m_file) : nullptr;
}

void CXiphCommentTag::close() {
    delete m_file;
    m_file = nullptr;
    m_comment = nullptr;
}

void CXiphCommentTag::save() {
    if (m_file && m_file->isValid())
        saveAndFlush(m_file);
}

#define XIPH_GENERIC_FIELD(Name, getter, setter)                                                                       \
    void CXiphCommentTag::set##Name(const String& value) {                                                            \
        if (m_file && m_file->isValid() && m_file->tag())                                                              \
            m_file->tag()->setter(toTagLibString(value));                                                              \
    }                                                                                                                  \
    String CXiphCommentTag::get##Name() {                                                                              \
        if (!m_file || !m_file->isValid() || !m_file->tag())                                                           \
            return emptyText();                                                                                        \
        return fromTagLibString(m_file->tag()->getter());                                                              \
    }

XIPH_GENERIC_FIELD(Title, title, setTitle)
XIPH_GENERIC_FIELD(Artist, artist, setArtist)
XIPH_GENERIC_FIELD(Album, album, setAlbum)
XIPH_GENERIC_FIELD(Genre, genre, setGenre)
XIPH_GENERIC_FIELD(Comment, comment, setComment)

#undef XIPH_GENERIC_FIELD

String CXiphCommentTag::firstValue(const char* key, const char* secondKey) {
    if (!m_comment)
        return emptyText();
    // A copy of the map: looking a key up in TagLib's own map would add it.
    TagLib::Ogg::FieldListMap fields = m_comment->fieldListMap();
    for (const char* name : {key, secondKey}) {
        if (!name)
            continue;
        const TagLib::StringList& values = fields[name];
        if (!values.isEmpty())
            return fromTagLibString(values.front());
    }
    return emptyText();
}

void CXiphCommentTag::setValue(const char* key, const char* removedKey, const String& value) {
    if (!m_comment)
        return;
    if (removedKey)
        m_comment->removeFields(removedKey);
    if (value->isEmpty())
        m_comment->removeFields(key);
    else
        m_comment->addField(key, toTagLibString(value), true);
}

void CXiphCommentTag::setAlbumArtist(const String& value) {
    setValue("ALBUMARTIST", nullptr, value);
}

String CXiphCommentTag::getAlbumArtist() {
    return firstValue("ALBUMARTIST", nullptr);
}

void CXiphCommentTag::setTrackNumber(const String& value) {
    setValue("TRACKNUMBER", "TRACKNUM", value);
}

String CXiphCommentTag::getTrackNumber() {
    return firstValue("TRACKNUMBER", "TRACKNUM");
}

void CXiphCommentTag::setYear(const String& value) {
    setValue("DATE", "YEAR", value);
}

String CXiphCommentTag::getYear() {
    return firstValue("DATE", "YEAR");
}

TagLib::FLAC::Picture* CXiphCommentTag::makePicture(IMemoryBlock& data, const CMimeType& mimeType,
                                                    CoverArtType type) {
    auto* picture = new TagLib::FLAC::Picture();
    picture->setData(toByteVector(data));
    picture->setMimeType(toTagLibString(mimeTypeText(mimeType)));
    picture->setType(TagLib::FLAC::Picture::Type(toPictureTypeNumber(type)));
    return picture;
}

int CXiphCommentTag::getCoverArtCount() {
    return m_comment ? int(m_comment->pictureList().size()) : 0;
}

P<ICoverArt> CXiphCommentTag::getCoverArt(int index) {
    if (index < 0 || index >= getCoverArtCount())
        return nullptr;
    // The list's copy must be gone before the picture object may change the list (see removeCoverArt).
    TagLib::String entry = pictureEntry(*m_comment->pictureList()[unsigned(index)]);
    return createEntryCoverArt(m_comment, entry);
}

void CXiphCommentTag::addCoverArt(IMemoryBlock& data, const CMimeType& mimeType, CoverArtType type) {
    if (m_comment)
        m_comment->addPicture(makePicture(data, mimeType, type));
}

void CXiphCommentTag::removeCoverArt(int index) {
    if (index < 0 || index >= getCoverArtCount())
        return;
    TagLib::FLAC::Picture* picture;
    {
        // TagLib's lists share their data and delete their pictures: no copy may outlive a change.
        TagLib::List<TagLib::FLAC::Picture*> pictures = m_comment->pictureList();
        picture = pictures[unsigned(index)];
    }
    m_comment->removePicture(picture, true);
}

CXiphEntryCoverArt::CXiphEntryCoverArt(TagLib::Ogg::XiphComment* comment, const TagLib::String& entry,
                                       IMemoryManager* manager)
    : m_comment(comment), m_memoryManager(manager) {
    m_picture.reset(parseEntry(entry, m_memoryManager));
    if (!m_picture)
        m_picture.reset(new TagLib::FLAC::Picture());
    m_entry.reset(new TagLib::String(pictureEntry(*m_picture)));
    if (isValidMimeType(fromTagLibString(m_picture->mimeType())))
        return;
    m_repaired = true;
    TagLib::ByteVector bytes = m_picture->data();
    P<CMimeType> guessed = guessPictureMimeType(bytes.data(), int(bytes.size()), m_memoryManager);
    setMimeType(guessed ? *guessed : CMimeType(String(u"image"), String(u"jpeg")));
}

CXiphEntryCoverArt::~CXiphEntryCoverArt() = default;

CMimeType CXiphEntryCoverArt::getMimeType() {
    return CMimeType(fromTagLibString(m_picture->mimeType()));
}

void CXiphEntryCoverArt::setMimeType(const CMimeType& mimeType) {
    m_picture->setMimeType(toTagLibString(mimeTypeText(mimeType)));
    writeBack();
}

CoverArtType CXiphEntryCoverArt::getType() {
    return fromPictureTypeNumber(int(m_picture->type()));
}

void CXiphEntryCoverArt::setType(CoverArtType type) {
    m_picture->setType(TagLib::FLAC::Picture::Type(toPictureTypeNumber(type)));
    writeBack();
}

P<IMemoryBlock> CXiphEntryCoverArt::getData() {
    TagLib::ByteVector bytes = m_picture->data();
    return copyToMemoryBlock(bytes.data(), int(bytes.size()), m_memoryManager);
}

void CXiphEntryCoverArt::setData(IMemoryBlock& data) {
    m_picture->setData(toByteVector(data));
    writeBack();
}

uint32_t CXiphEntryCoverArt::getSize() {
    return m_picture->data().size();
}

void CXiphEntryCoverArt::writeBack() {
    std::vector<TagLib::String> entries;
    int found = -1;
    for (TagLib::FLAC::Picture* picture : m_comment->pictureList()) {
        entries.push_back(pictureEntry(*picture));
        if (entries.back() == *m_entry)
            found = int(entries.size()) - 1;
    }
    if (found < 0)
        return;
    *m_entry = pictureEntry(*m_picture);
    entries[size_t(found)] = *m_entry;
    m_comment->removeAllPictures();
    for (const TagLib::String& entry : entries) {
        if (TagLib::FLAC::Picture* picture = parseEntry(entry, m_memoryManager))
            m_comment->addPicture(picture);
    }
}

} // namespace filetag
