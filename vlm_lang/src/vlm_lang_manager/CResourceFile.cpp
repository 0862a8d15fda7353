#include "vlm_lang/CResourceFile.h"

#include "chf/CChunkFile.h"
#include "chf/CTesselFileStream.h"
#include "tessel/CURIError.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace vlm_lang {

namespace {

constexpr size_t INITIAL_BUCKETS = 1000;

const uint32_t ID_LANG = chf::CChunkIterator::makeId("lang");
const uint32_t ID_APID = chf::CChunkIterator::makeId("apid");
const uint32_t ID_CMNT = chf::CChunkIterator::makeId("cmnt");
const uint32_t ID_XDID = chf::CChunkIterator::makeId("xdid");
const uint32_t ID_VERS = chf::CChunkIterator::makeId("vers");
const uint32_t ID_STMP = chf::CChunkIterator::makeId("STMP");
const uint32_t ID_RSID = chf::CChunkIterator::makeId("RSID");
const uint32_t ID_DATA = chf::CChunkIterator::makeId("data");

// Holds the one reference a chunk-file object was made or opened with.
template <class T> class Held {
public:
    explicit Held(T* object) : m_object(object) {}
    ~Held() {
        if (m_object)
            m_object->release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    T* m_object;
};

// Reads little-endian fields and texts from one chunk. Every read is checked against
// what the chunk still holds, so a damaged count fails before anything is allocated.
class CChunkReader {
public:
    CChunkReader(chf::CChunkStream& chunk, const tessel::String& path) : m_chunk(chunk), m_path(path) {}

    int64_t remaining() { return m_chunk.getSize() - m_chunk.getPosition(); }

    void need(int64_t bytes) {
        if (bytes < 0 || bytes > remaining())
            endOfStream();
    }

    [[noreturn]] void endOfStream() {
        tessel::P<tessel::IURI> uri = tessel::getPathes()->toURI(m_path);
        throw tessel::CEndOfStreamError(uri.get());
    }

    uint32_t readUInt32() {
        need(4);
        unsigned char bytes[4];
        m_chunk.read(bytes, 4);
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    }

    int32_t readInt32() { return static_cast<int32_t>(readUInt32()); }

    CResourceFile::Text readText() {
        const int32_t count = readInt32();
        if (count == 0)
            return std::nullopt;
        if (count < 0)
            endOfStream();
        need(int64_t(count) * 2);
        std::u16string units(static_cast<size_t>(count), u'\0');
        std::vector<unsigned char> bytes(static_cast<size_t>(count) * 2);
        m_chunk.read(bytes.data(), static_cast<int32_t>(bytes.size()));
        for (int32_t i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        // The last unit is the terminator, whatever the file holds there.
        units.resize(static_cast<size_t>(count) - 1);
        return units;
    }

private:
    chf::CChunkStream& m_chunk;
    const tessel::String& m_path;
};

tessel::String toString(const CResourceFile::Text& text) {
    if (!text)
        return tessel::String(u"");
    return tessel::fromWChar(text->c_str(), static_cast<int32_t>(text->size()));
}

// Moves the iterator to the first chunk with the id; false when there is none.
bool findChunk(chf::CChunkIterator& top, uint32_t id) {
    top.rewind();
    while (top.next())
        if (top.getId() == id)
            return true;
    return false;
}

} // namespace

uint32_t hashResourceKey(const std::u16string& key) {
    uint32_t h = 0;
    for (char16_t c : key) {
        const uint32_t right = static_cast<uint32_t>(static_cast<int32_t>(h) >> 2);
        h ^= (h << 5) + right + c;
    }
    return h;
}

bool CResourceFile::SKeyLess::operator()(const tessel::String& a, const tessel::String& b) const {
    return a->compare(b) < 0;
}

CResourceFile::CResourceFile() : m_buckets(INITIAL_BUCKETS, -1) {}

CResourceFile::~CResourceFile() = default;

void CResourceFile::readHeader(const tessel::String& path) {
    read(path, false);
}

void CResourceFile::readAll(const tessel::String& path) {
    read(path, true);
}

void CResourceFile::read(const tessel::String& path, bool all) {
    m_path = path;
    Held<chf::CTesselFileStream> stream(new chf::CTesselFileStream(path, chf::CTesselFileStream::eRead));
    Held<chf::CChunkFile> file(chf::CChunkFile::open(&*stream));
    if (std::strcmp(file->getType(), "URESFILE") != 0)
        throw std::exception();
    readHeaderChunks(*file);
    if (all)
        readTables(*file);
}

void CResourceFile::readHeaderChunks(chf::CChunkIterator& top) {
    // "lang" counts only as the first chunk or behind resource ids.
    m_languageTag.reset();
    m_languageText.reset();
    m_countryText.reset();
    top.rewind();
    while (top.next()) {
        if (top.getId() == ID_RSID)
            continue;
        if (top.getId() == ID_LANG) {
            Held<chf::CChunkStream> chunk(top.openChunk());
            CChunkReader reader(*chunk, m_path);
            m_languageTag = reader.readText();
            m_languageText = reader.readText();
            m_countryText = reader.readText();
        }
        break;
    }

    m_applicationText1.reset();
    m_applicationText2.reset();
    if (findChunk(top, ID_APID)) {
        Held<chf::CChunkStream> chunk(top.openChunk());
        CChunkReader reader(*chunk, m_path);
        m_applicationText1 = reader.readText();
        m_applicationText2 = reader.readText();
    }

    m_comment.reset();
    if (findChunk(top, ID_CMNT)) {
        Held<chf::CChunkStream> chunk(top.openChunk());
        CChunkReader reader(*chunk, m_path);
        m_comment = reader.readText();
    }

    m_dictionary.clear();
    if (findChunk(top, ID_XDID)) {
        Held<chf::CChunkStream> chunk(top.openChunk());
        CChunkReader reader(*chunk, m_path);
        const int32_t count = reader.readInt32();
        for (int32_t i = 0; i < count; ++i) {
            Text key = reader.readText();
            Text value = reader.readText();
            if (!key)
                continue;
            if (value)
                m_dictionary[toString(key)] = toString(value);
            else
                m_dictionary.erase(toString(key));
        }
    }

    m_version = 0;
    if (findChunk(top, ID_VERS)) {
        Held<chf::CChunkStream> chunk(top.openChunk());
        CChunkReader reader(*chunk, m_path);
        m_version = reader.readInt32();
    }
}

void CResourceFile::readTables(chf::CChunkIterator& top) {
    top.rewind();
    while (top.next()) {
        if (top.getId() != ID_STMP)
            continue;
        Held<chf::CChunkIterator> nested(top.openIterator());
        while (nested->next()) {
            if (nested->getId() == ID_DATA) {
                Held<chf::CChunkStream> data(nested->openChunk());
                readTable(*data);
                break;
            }
        }
    }
}

void CResourceFile::readTable(chf::CChunkStream& data) {
    clearTable();
    CChunkReader reader(data, m_path);
    const uint32_t count = reader.readUInt32();
    // Each entry takes at least its reserved field and four text counts.
    if (count > reader.remaining() / 20)
        reader.endOfStream();
    for (uint32_t i = 0; i < count; ++i) {
        reader.readUInt32();
        SEntry entry;
        entry.key = reader.readText();
        entry.text = reader.readText();
        entry.alternative = reader.readText();
        entry.fourth = reader.readText();
        addEntry(std::move(entry));
    }
}

void CResourceFile::clearTable() {
    m_entries.clear();
    std::fill(m_buckets.begin(), m_buckets.end(), -1);
}

void CResourceFile::addEntry(SEntry&& entry) {
    const size_t bucket = hashResourceKey(entry.key.value_or(std::u16string())) % m_buckets.size();
    m_entries.push_back(SStoredEntry{std::move(entry), m_buckets[bucket]});
    m_buckets[bucket] = static_cast<int32_t>(m_entries.size() - 1);
    if (double(m_entries.size()) > 0.8 * double(m_buckets.size()))
        grow();
}

void CResourceFile::grow() {
    // Entries go to their new buckets in bucket order, each chain from its head, every
    // one put at the head of its new chain.
    std::vector<int32_t> order;
    order.reserve(m_entries.size());
    for (int32_t head : m_buckets)
        for (int32_t i = head; i >= 0; i = m_entries[i].next)
            order.push_back(i);
    m_buckets.assign(m_buckets.size() * 2, -1);
    for (int32_t i : order) {
        const size_t bucket = hashResourceKey(m_entries[i].entry.key.value_or(std::u16string())) % m_buckets.size();
        m_entries[i].next = m_buckets[bucket];
        m_buckets[bucket] = i;
    }
}

bool CResourceFile::CCursor::next() {
    if (m_started && m_entry >= 0)
        m_entry = m_file.m_entries[m_entry].next;
    else if (!m_started) {
        m_started = true;
        m_bucket = 0;
        m_entry = m_file.m_buckets.empty() ? -1 : m_file.m_buckets[0];
    }
    while (m_entry < 0) {
        if (++m_bucket >= m_file.m_buckets.size())
            return false;
        m_entry = m_file.m_buckets[m_bucket];
    }
    return true;
}

const CResourceFile::SEntry& CResourceFile::CCursor::getEntry() const {
    return m_file.m_entries.at(static_cast<size_t>(m_entry)).entry;
}

tessel::String CResourceFile::getLanguageTag() const {
    return toString(m_languageTag);
}

tessel::String CResourceFile::getLanguageText() const {
    return toString(m_languageText);
}

tessel::String CResourceFile::getCountryText() const {
    return toString(m_countryText);
}

tessel::String CResourceFile::getApplicationText1() const {
    return toString(m_applicationText1);
}

tessel::String CResourceFile::getApplicationText2() const {
    return toString(m_applicationText2);
}

tessel::String CResourceFile::getComment() const {
    return toString(m_comment);
}

tessel::String CResourceFile::getValue(const tessel::String& key) {
    auto found = m_dictionary.find(key);
    if (found == m_dictionary.end())
        found = m_dictionary.emplace(key, tessel::String(u"")).first;
    return found->second;
}

tessel::String CResourceFile::getAuthor() {
    return getValue(tessel::String(u"VLM_LANG_AUTHOR"));
}

} // namespace vlm_lang
