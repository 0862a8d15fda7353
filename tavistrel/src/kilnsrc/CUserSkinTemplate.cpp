#include "kilnsrc/CUserSkinTemplate.h"

#include "kilnsrc/CSkinManagerException.h"
#include "kilnsrc/fileHelpers.h"

#include "loadXmlFile.h"

#include <tinyxml.h>

namespace kiln {

CUserSkinTemplate::CUserSkinTemplate(const CString& folder, const CString& fileName)
    : m_folder(folder), m_fileName(fileName) {}

void CUserSkinTemplate::Read() {
    const CString path = m_folder + m_fileName;
    TiXmlDocument document;
    if (!loadXmlFile(document, NativePath(path)))
        throw CSkinManagerException(3, u"could not open the user skin template", path);
    TiXmlElement* root = document.RootElement();
    TiXmlElement* list =
        root && std::string(root->Value()) == "userskin" ? root->FirstChildElement("filelist") : nullptr;
    if (!list)
        throw CSkinManagerException(3, u"user skin template wrong format", path);
    std::vector<Entry> entries;
    for (TiXmlElement* file = list->FirstChildElement("file"); file; file = file->NextSiblingElement("file")) {
        Entry entry;
        if (const char* name = file->Attribute("name"))
            entry.name = ToCString(std::string(name));
        if (const char* location = file->Attribute("location"))
            entry.location = ToCString(std::string(location));
        file->QueryIntAttribute("usage", &entry.usage);
        entries.push_back(entry);
    }
    if (entries.empty())
        throw CSkinManagerException(3, u"user skin template wrong format", path);
    m_entries = std::move(entries);
}

CUserSkinTemplate::Entry CUserSkinTemplate::GetEntry(int index) const {
    if (m_entries.empty())
        return Entry();
    if (index < 0 || size_t(index) >= m_entries.size())
        return m_entries[0];
    return m_entries[size_t(index)];
}

} // namespace kiln
