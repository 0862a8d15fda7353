#pragma once

#include "tessel/CObject.h"
#include "tessel/CURI.h"
#include "tessel/ILog.h"
#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/stringConv.h"

#include "testsupport/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace langtest {

inline std::string utf8(const tessel::String& text) {
    const tessel::String terminated = tessel::toTerminatedUTF8(text);
    return std::string(reinterpret_cast<const char*>(terminated->getData()), size_t(terminated->getByteLength()));
}

// Little-endian bytes of a resource file, written by hand so the reader is checked
// against the layout and not against a writer of ours.
class Bytes {
public:
    Bytes& u32(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            m_data.push_back(char((value >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes& i32(int32_t value) { return u32(uint32_t(value)); }
    Bytes& i64(int64_t value) {
        for (int i = 0; i < 8; ++i)
            m_data.push_back(char((uint64_t(value) >> (8 * i)) & 0xff));
        return *this;
    }
    // A present text: its units and the terminator.
    Bytes& text(const std::u16string& units) {
        i32(int32_t(units.size() + 1));
        for (char16_t unit : units)
            m_data.push_back(char(unit & 0xff)), m_data.push_back(char(unit >> 8));
        m_data.append(2, '\0');
        return *this;
    }
    Bytes& absent() { return i32(0); }
    Bytes& raw(const std::string& bytes) {
        m_data += bytes;
        return *this;
    }
    const std::string& str() const { return m_data; }

private:
    std::string m_data;
};

inline std::string chunk(const char* id, const std::string& content) {
    Bytes bytes;
    bytes.raw(std::string(id, 4)).i64(int64_t(content.size())).raw(content);
    return bytes.str();
}

inline std::string chunkFile(const std::string& chunks, const char* type = "URESFILE") {
    std::string header(type);
    header.resize(8, '\0');
    Bytes bytes;
    bytes.raw(header).i64(int64_t(chunks.size())).raw(chunks);
    return bytes.str();
}

inline std::string langChunk(const std::u16string& tag, const std::u16string& language = u"",
                             const std::u16string& country = u"") {
    return chunk("lang", Bytes().text(tag).text(language).text(country).str());
}

struct Entry {
    std::u16string key;
    std::u16string text;
    std::u16string alternative;
};

inline std::string dataChunk(const std::vector<Entry>& entries) {
    Bytes bytes;
    bytes.u32(uint32_t(entries.size()));
    for (const Entry& entry : entries)
        bytes.u32(0).text(entry.key).text(entry.text).text(entry.alternative).text(u"fourth");
    return chunk("data", bytes.str());
}

inline std::string tableChunk(const std::vector<Entry>& entries) {
    return chunk("STMP", chunk("RSID", Bytes().text(u"table").str()) + dataChunk(entries));
}

// A pack file with a language chunk, an author and one table.
inline std::string packFile(const std::u16string& tag, const std::vector<Entry>& entries,
                            const std::u16string& author = u"someone") {
    const std::string dictionary = chunk("xdid", Bytes().i32(1).text(u"VLM_LANG_AUTHOR").text(author).str());
    return chunkFile(langChunk(tag, u"Deutsch", u"Deutschland") + chunk("apid", Bytes().text(u"app").text(u"1.0").str()) +
                     dictionary + chunk("cmnt", Bytes().text(u"a comment").str()) + tableChunk(entries));
}

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("vlm-lang-") {}
    // The folder's "file" URI, ending with "/".
    tessel::P<tessel::IURI> uri() const {
        return tessel::make<tessel::CURI>(tessel::String(u"file"), tessel::fromUTF8((path() + "/").c_str()),
                                          tessel::String(u""), tessel::String(), tessel::String(), tessel::String(),
                                          tessel::String());
    }
};

// Records "<level> <component>: <message>" of every entry of one component.
class Journal : public tessel::CObject, public virtual tessel::ILog {
public:
    explicit Journal(const char16_t* component) : m_component(component) {
        tessel::getLogManager()->addLog(m_component, this);
    }
    void detach() { tessel::getLogManager()->removeLog(m_component, this); }
    void setFormat(const tessel::String&, const tessel::String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const tessel::String& component, const tessel::String& message, int64_t) override {
        entries.push_back(std::to_string(level) + " " + utf8(component) + ": " + utf8(message));
    }
    std::vector<std::string> entries;

private:
    tessel::String m_component;
};

// Sets or removes environment variables for one test and restores them afterwards.
class Environment {
public:
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void remember(const char* name) {
        for (auto& saved : m_saved)
            if (saved.first == name)
                return;
        const char* value = std::getenv(name);
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

inline std::string translated(const char16_t* key) {
    return utf8(tessel::getStringLocalizer()->translate(tessel::String(key), tessel::String(u"<none>")));
}

} // namespace langtest
