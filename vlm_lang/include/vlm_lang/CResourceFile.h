#pragma once

#include "tessel/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace chf {
class CChunkIterator;
class CChunkStream;
} // namespace chf

namespace vlm_lang {

// The reader of resource files: chunk files of the type "URESFILE" that hold a header
// (language, application, comment, a key/value dictionary, a version) and string tables.
//
// Texts are stored as a signed 32-bit count of UTF-16 units, the terminator included,
// then the units; a count of 0 is an absent text.
class CResourceFile {
public:
    // A text that may be absent; the units exclude the terminator.
    using Text = std::optional<std::u16string>;

    struct SEntry {
        Text key;
        Text text;
        // The text used when the pack is loaded for en-US.
        Text alternative;
        Text fourth;
    };

    // A position in the string table: starts before the first entry; `next` moves bucket
    // by bucket, each bucket's chain from its head.
    class CCursor {
    public:
        explicit CCursor(const CResourceFile& file) : m_file(file) {}
        bool next();
        const SEntry& getEntry() const;

    private:
        const CResourceFile& m_file;
        size_t m_bucket = 0;
        int32_t m_entry = -1;
        bool m_started = false;
    };

    CResourceFile();
    ~CResourceFile();
    CResourceFile(const CResourceFile&) = delete;
    CResourceFile& operator=(const CResourceFile&) = delete;

    // Reads the header chunks of the file at the local path. The base library's errors
    // pass on (missing file, no access, tessel::CEndOfStreamError for a file that ends
    // inside a chunk or a text); another type than "URESFILE" throws std::exception.
    void readHeader(const tessel::String& path);
    // The header, then every string table.
    void readAll(const tessel::String& path);

    // Empty when absent.
    tessel::String getLanguageTag() const;
    tessel::String getLanguageText() const;
    tessel::String getCountryText() const;
    tessel::String getApplicationText1() const;
    tessel::String getApplicationText2() const;
    tessel::String getComment() const;
    int32_t getVersion() const { return m_version; }
    // The dictionary value; an absent key is inserted with an empty value.
    tessel::String getValue(const tessel::String& key);
    tessel::String getAuthor();

    int32_t getEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    size_t getBucketCount() const { return m_buckets.size(); }

private:
    struct SStoredEntry {
        SEntry entry;
        int32_t next;
    };
    struct SKeyLess {
        bool operator()(const tessel::String& a, const tessel::String& b) const;
    };

    void read(const tessel::String& path, bool all);
    void readHeaderChunks(chf::CChunkIterator& top);
    void readTables(chf::CChunkIterator& top);
    void readTable(chf::CChunkStream& data);
    void clearTable();
    void addEntry(SEntry&& entry);
    void grow();

    Text m_languageTag;
    Text m_languageText;
    Text m_countryText;
    Text m_applicationText1;
    Text m_applicationText2;
    Text m_comment;
    std::map<tessel::String, tessel::String, SKeyLess> m_dictionary;
    int32_t m_version = 0;
    // Chained hash table: bucket heads and chain links are indexes into m_entries.
    std::vector<int32_t> m_buckets;
    std::vector<SStoredEntry> m_entries;
    tessel::String m_path;
};

// The string table's hash of a key over its UTF-16 units.
uint32_t hashResourceKey(const std::u16string& key);

} // namespace vlm_lang
