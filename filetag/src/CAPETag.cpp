#include "filetag/apetag/CAPETag.h"

#include "filetag/fileTagUtils.h"
#include "savedFile.h"

#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CMutexLock.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <taglib/apefile.h>
#include <taglib/apeitem.h>
#include <taglib/apetag.h>

#include <cstring>

using namespace tessel;

namespace filetag::apetag {

namespace {

String emptyText() {
    return String(u"");
}

struct SKeyWord {
    const char* written;
    const char* recognised;
};

// By CoverArtType value.
const SKeyWord kKeyWords[] = {
    {"front", "FRONT"},
    {"back", "BACK"},
    {"other", "OTHER"},
    {"icon", "ICON"},
    {"other icn", "OTHER ICON"},
    {"leaflet", "LEAFLET"},
    {"media", "MEDIA"},
    {"lead", "LEAD"},
    {"artist", "ARTIST"},
    {"conductor", "CONDUCTOR"},
    {"band", "BAND"},
    {"composer", "COMPOSER"},
    {"lyricist", "LYRICIST"},
    {"studio", "STUDIO"},
    {"recording", "RECORDING"},
    {"performance", "PERFORMANCE"},
    {"movie scene", "MOVIE SCENE"},
    {"colored fish", "COLORED FISH"},
    {"illustration", "ILLUSTRATION"},
    {"band logo", "BAND LOGO"},
    {"publisher logo", "PUBLISHER LOGO"},
};

const char* const kKeyConversions[][2] = {
    {"TRACKNUMBER", "TRACK"}, {"DATE", "YEAR"}, {"ALBUMARTIST", "ALBUM ARTIST"}, {"DISCNUMBER", "DISC"},
    {"REMIXER", "MIXARTIST"},
};

bool isCoverArtKey(const TagLib::String& key) {
    return key.upper().startsWith("COVER ART");
}

} // namespace

CoverArtType coverArtTypeFromKey(const TagLib::String& key) {
    std::string upper = key.upper().to8Bit(true);
    static const std::string prefix = "COVER ART ";
    if (upper.compare(0, prefix.size(), prefix) != 0)
        return COVERARTTYPE_OTHER;
    std::string word = upper.substr(prefix.size());
    auto trimmed = [](char c) { return c == ' ' || c == '(' || c == ')'; };
    while (!word.empty() && trimmed(word.front()))
        word.erase(word.begin());
    while (!word.empty() && trimmed(word.back()))
        word.pop_back();
    for (int value = 0; value < int(std::size(kKeyWords)); ++value) {
        if (word == kKeyWords[value].recognised)
            return CoverArtType(value);
    }
    return COVERARTTYPE_OTHER;
}

TagLib::String coverArtKey(CoverArtType type) {
    int value = int(type);
    const char* word = value >= 0 && value < int(std::size(kKeyWords)) ? kKeyWords[value].written : "other";
    return TagLib::String("Cover Art (") + word + ")";
}

CAPETag::CAPETag(const IURI& uri) : CCoverArtFileTagBase(uri), m_mutex(createMutex()) {}

CAPETag::~CAPETag() {
    close();
}

bool CAPETag::isOpen() {
    return m_file != nullptr;
}

void CAPETag::open() {
    if (m_file)
        return;
    m_file = new TagLib::APE::File(fileName().c_str(), false, TagLib::AudioProperties::Average);
    m_tag = m_file->APETag(true);
    if (m_tag->itemListMap().isEmpty())
        return;
    const TagLib::APE::ItemListMap original = m_tag->itemListMap();
    for (const auto& conversion : kKeyConversions) {
        if (!original.contains(conversion[0]) || original.contains(conversion[1]))
            continue;
        TagLib::APE::Item moved = original[conversion[0]];
        moved.setKey(conversion[1]);
        m_tag->removeItem(conversion[0]);
        m_tag->setItem(conversion[1], moved);
    }
    CMutexLock lock(m_mutex);
    m_coverArtKeys.clear();
    for (const auto& entry : m_tag->itemListMap()) {
        if (isCoverArtKey(entry.first))
            m_coverArtKeys.push_back(entry.second.key());
    }
}

void CAPETag::close() {
    if (!m_file)
        return;
    delete m_file;
    m_file = nullptr;
    m_tag = nullptr;
    CMutexLock lock(m_mutex);
    m_coverArtKeys.clear();
}

void CAPETag::save() {
    if (!m_file)
        return;
    m_file->strip(TagLib::APE::File::ID3v1);
    saveAndFlush(m_file);
}

#define APE_GENERIC_FIELD(Name, getter, setter)                                                                        \
    void CAPETag::set##Name(const String& value) {                                                                    \
        if (m_tag)                                                                                                     \
            m_tag->setter(toTagLibString(value));                                                                      \
    }                                                                                                                  \
    String CAPETag::get##Name() {                                                                                      \
        return m_tag ? fromTagLibString(m_tag->getter()) : emptyText();                                               \
    }

APE_GENERIC_FIELD(Title, title, setTitle)
APE_GENERIC_FIELD(Artist, artist, setArtist)
APE_GENERIC_FIELD(Album, album, setAlbum)
APE_GENERIC_FIELD(Genre, genre, setGenre)
APE_GENERIC_FIELD(Comment, comment, setComment)

#undef APE_GENERIC_FIELD

String CAPETag::itemText(const char* key) {
    TagLib::APE::Item item = getItem(key);
    if (item.isEmpty())
        return emptyText();
    return fromTagLibString(item.toString());
}

void CAPETag::setAlbumArtist(const String& value) {
    if (m_tag)
        m_tag->setItem("ALBUM ARTIST", TagLib::APE::Item("ALBUM ARTIST", toTagLibString(value)));
}

String CAPETag::getAlbumArtist() {
    return m_tag ? itemText("ALBUM ARTIST") : emptyText();
}

void CAPETag::setTrackNumber(const String& value) {
    if (m_tag)
        m_tag->setItem("TRACK", TagLib::APE::Item("TRACK", toTagLibString(value)));
}

String CAPETag::getTrackNumber() {
    if (!m_tag)
        return emptyText();
    String text = itemText("TRACK");
    if (!text->isEmpty())
        return text;
    if (m_tag->track() != 0)
        return int64ToString(int64_t(m_tag->track()));
    return emptyText();
}

void CAPETag::setYear(const String& value) {
    if (!m_tag)
        return;
    try {
        int32_t year = parseInt(value, 10);
        m_tag->setYear(year < 0 ? 0u : unsigned(year));
    } catch (const CException&) {
        m_tag->setYear(0);
    }
}

String CAPETag::getYear() {
    if (!m_tag || m_tag->year() == 0)
        return emptyText();
    return int64ToString(int64_t(m_tag->year()));
}

TagLib::APE::Item CAPETag::getItem(const TagLib::String& key) {
    if (!m_tag)
        return TagLib::APE::Item();
    const TagLib::APE::ItemListMap& items = m_tag->itemListMap();
    auto found = items.find(key.upper());
    return found == items.end() ? TagLib::APE::Item() : found->second;
}

int CAPETag::getCoverArtCount() {
    CMutexLock lock(m_mutex);
    return int(m_coverArtKeys.size());
}

P<ICoverArt> CAPETag::getCoverArt(int index) {
    if (index < 0)
        return nullptr;
    TagLib::String key;
    {
        CMutexLock lock(m_mutex);
        if (index >= int(m_coverArtKeys.size()))
            return nullptr;
        key = m_coverArtKeys[size_t(index)];
    }
    if (!m_tag || !m_tag->itemListMap().contains(key.upper()))
        return nullptr;
    return make<CCoverArt>(this, key, index, m_memoryManager);
}

void CAPETag::addPicture(IMemoryBlock& data, CoverArtType type, const String& description) {
    if (!m_tag)
        return;
    TagLib::String key = coverArtKey(type);
    String utf8 = toUTF8(description);
    TagLib::ByteVector value(reinterpret_cast<const char*>(utf8->getData()), unsigned(utf8->getByteLength()));
    value.append(char(0));
    value.append(TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize())));
    CMutexLock lock(m_mutex);
    m_tag->setItem(key.upper(), TagLib::APE::Item(key, value, true));
    // A key differing only in case names the same item: it takes the new spelling.
    for (TagLib::String& existing : m_coverArtKeys) {
        if (existing.upper() == key.upper()) {
            existing = key;
            return;
        }
    }
    m_coverArtKeys.push_back(key);
}

void CAPETag::addCoverArt(IMemoryBlock& data, const CMimeType&, CoverArtType type) {
    addPicture(data, type, emptyText());
}

void CAPETag::addCoverArtFromFile(const IURI& uri, CoverArtType type) {
    P<IMemoryBlock> data = readFileIntoMemoryBlock(uri, m_memoryManager);
    CMimeType mimeType(uri.getExtension());
    if (!data)
        return;
    addPicture(*data, type, uri.getFileName());
}

void CAPETag::removeCoverArt(int index) {
    if (!m_tag || index < 0)
        return;
    CMutexLock lock(m_mutex);
    if (index >= int(m_coverArtKeys.size()))
        return;
    m_tag->removeItem(m_coverArtKeys[size_t(index)].upper());
    m_coverArtKeys.erase(m_coverArtKeys.begin() + index);
}

void CAPETag::replaceCoverArtItem(int index, const TagLib::APE::Item& item) {
    if (!m_tag)
        return;
    CMutexLock lock(m_mutex);
    TagLib::String key = item.key();
    int position = -1;
    for (size_t i = 0; i < m_coverArtKeys.size(); ++i) {
        if (m_coverArtKeys[i].upper() == key.upper())
            position = int(i);
    }
    bool inList = index >= 0 && index < int(m_coverArtKeys.size());
    if (position != index && inList)
        m_tag->removeItem(m_coverArtKeys[size_t(index)].upper());
    m_tag->setItem(key.upper(), item);
    if (!inList) {
        if (position < 0)
            m_coverArtKeys.push_back(key);
        return;
    }
    m_coverArtKeys[size_t(index)] = key;
    // The key now names the item at the index; an older place of it would name it twice.
    if (position >= 0 && position != index)
        m_coverArtKeys.erase(m_coverArtKeys.begin() + position);
}

CCoverArt::CCoverArt(CAPETag* tag, const TagLib::String& key, int index, IMemoryManager* manager)
    : m_tag(tag), m_index(index), m_item(new TagLib::APE::Item(tag->getItem(key))), m_memoryManager(manager) {
    analyse();
}

CCoverArt::~CCoverArt() = default;

void CCoverArt::analyse() {
    m_repaired = false;
    m_dataOffset = 0;
    if (m_item->isEmpty())
        return;
    m_mimeType = make<CMimeType>(String(u"image"), String(u"jpeg"));
    if (m_item->type() != TagLib::APE::Item::Binary) {
        m_dataOffset = 1;
        m_repaired = true;
        return;
    }
    TagLib::ByteVector value = m_item->binaryData();
    const void* zero = std::memchr(value.data(), 0, value.size());
    // Without a zero byte the whole value is the description and there is no picture.
    uint32_t descriptionLength = zero ? uint32_t(static_cast<const char*>(zero) - value.data()) : value.size();
    m_dataOffset = descriptionLength + 1;
    P<CMimeType> guessed;
    if (m_dataOffset < value.size()) {
        P<IMemoryBlock> block = copyToMemoryBlock(value.data(), int(value.size()), m_memoryManager);
        P<CMemoryIOStream> stream = make<CMemoryIOStream>(block);
        stream->seek(m_dataOffset);
        guessed = guessMimeType(stream);
    }
    if (guessed)
        m_mimeType = guessed;
    else
        m_repaired = true;
}

CMimeType CCoverArt::getMimeType() {
    return m_mimeType ? CMimeType(*m_mimeType) : CMimeType();
}

void CCoverArt::setMimeType(const CMimeType& mimeType) {
    m_mimeType = make<CMimeType>(mimeType);
}

CoverArtType CCoverArt::getType() {
    return coverArtTypeFromKey(m_item->key());
}

void CCoverArt::setType(CoverArtType type) {
    if (m_item->isEmpty() || !m_tag)
        return;
    TagLib::APE::Item item(coverArtKey(type), m_item->binaryData(), true);
    m_tag->replaceCoverArtItem(m_index, item);
    *m_item = item;
}

P<IMemoryBlock> CCoverArt::getData() {
    if (m_item->isEmpty() || m_item->type() != TagLib::APE::Item::Binary)
        return nullptr;
    TagLib::ByteVector value = m_item->binaryData();
    if (m_dataOffset >= value.size())
        return nullptr;
    return copyToMemoryBlock(value.data() + m_dataOffset, int(value.size() - m_dataOffset), m_memoryManager);
}

void CCoverArt::setData(IMemoryBlock& data) {
    if (m_item->isEmpty())
        return;
    TagLib::ByteVector value(1, char(0));
    value.append(TagLib::ByteVector(reinterpret_cast<const char*>(data.getData()), unsigned(data.getSize())));
    TagLib::APE::Item item(m_item->key(), value, true);
    if (m_tag)
        m_tag->replaceCoverArtItem(m_index, item);
    *m_item = item;
    analyse();
}

uint32_t CCoverArt::getSize() {
    if (m_item->isEmpty() || m_item->type() != TagLib::APE::Item::Binary)
        return 0;
    return m_item->binaryData().size();
}

} // namespace filetag::apetag
