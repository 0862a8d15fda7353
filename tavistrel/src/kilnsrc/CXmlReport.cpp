#include "kilnsrc/CXmlReport.h"

#include "kilnsrc/CExceptionBase.h"
#include "tessel/ILogManager.h"
#include "tessel/IString.h"

#include <chrono>

namespace kiln {

void CXmlReport::addTextW(const CString& text) {
    add(EntryKind::Info, text);
}

void CXmlReport::addError(const std::string& text) {
    add(EntryKind::Error, ToCString(text));
}

void CXmlReport::addErrorW(const CString& text) {
    add(EntryKind::Error, text);
}

void CXmlReport::addExceptionOf(const CExceptionBase& exception) {
    add(EntryKind::Error, exception.GetErrorElement().ToXml());
}

std::vector<CXmlReport::Entry> CXmlReport::GetEntries() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

bool CXmlReport::HasText(const CString& text) const {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Entry& entry : m_entries) {
        if (entry.text == text)
            return true;
    }
    return false;
}

void CXmlReport::Clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
}

void CXmlReport::add(EntryKind kind, const CString& text) {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_entries.push_back({kind, now, text});
    }
    tessel::P<tessel::ILogManager>& log = tessel::getLogManager();
    if (kind == EntryKind::Error)
        log->error("kiln::report", ToTesselString(text));
    else
        log->info("kiln::report", ToTesselString(text));
}

} // namespace kiln
