#pragma once

#include "kilnsrc/kilnText.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kiln {

class CExceptionBase;

// The application's report log, which goes into problem reports. It keeps its entries in
// order and copies each to the base library's log under the component "kiln::report".
class CXmlReport {
public:
    enum class EntryKind { Info, Error };
    struct Entry {
        EntryKind kind;
        // Milliseconds since 1970-01-01 UTC.
        int64_t time;
        CString text;
    };

    void addTextW(const CString& text);
    // 8-bit texts are read as UTF-8.
    void addError(const std::string& text);
    void addErrorW(const CString& text);
    // The exception's error element as an error entry.
    void addExceptionOf(const CExceptionBase& exception);

    std::vector<Entry> GetEntries() const;
    // Whether some entry's text equals the text.
    bool HasText(const CString& text) const;
    void Clear();

private:
    void add(EntryKind kind, const CString& text);

    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
};

} // namespace kiln
