#include "tessel/win32/CFileInformation.h"

#include "tessel/CVersion.h"
#include "tessel/IFileTimes.h"
#include "tessel/ISystem.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CFileTimes.h"
#include "tessel/win32/CFileVersion.h"
#include "tessel/win32/CVersionResource.h"
#include "tessel/win32/localPath.h"

#include <cstdio>
#include <string>

namespace tessel::win32 {

namespace {

String textOf(const std::u16string& text) {
    return fromWChar(text.data(), int32_t(text.size()));
}

std::u16string tableName(uint16_t language, uint16_t codePage) {
    char name[9];
    std::snprintf(name, sizeof name, "%04x%04x", unsigned(language), unsigned(codePage));
    return std::u16string(name, name + 8);
}

} // namespace

CFileInformation::CFileInformation(const IURI& uri)
    : m_companyName(u""), m_legalCopyright(u""), m_legalTrademarks(u""), m_originalFilename(u""), m_productName(u""),
      m_productVersion(u""), m_fileDescription(u""), m_internalName(u"") {
    readVersionResource(uri);
    P<IURI> copy = uri.clone();
    m_size = int64_t(getSystem()->getFileSize(copy));
    m_fileTimes = make<CFileTimes>(uri);
}

CFileInformation::~CFileInformation() = default;

void CFileInformation::readVersionResource(const IURI& uri) {
    const std::string path = toLocalPath(uri);
    if (path.empty())
        return;
    CVersionResource resource(path);
    SFixedFileVersion fixed;
    if (!resource.getFixedFileVersion(fixed))
        return;
    m_version = make<CFileVersion>(fixed);
    uint16_t language = 0;
    uint16_t codePage = 0;
    if (!resource.getFirstTranslation(language, codePage))
        return;
    const std::u16string table = tableName(language, codePage);
    struct SField {
        const char16_t* name;
        String* text;
    };
    const SField fields[] = {
        {u"CompanyName", &m_companyName},         {u"LegalCopyright", &m_legalCopyright},
        {u"LegalTrademarks", &m_legalTrademarks}, {u"OriginalFilename", &m_originalFilename},
        {u"ProductName", &m_productName},         {u"ProductVersion", &m_productVersion},
        {u"FileDescription", &m_fileDescription}, {u"InternalName", &m_internalName},
    };
    for (const SField& field : fields) {
        std::u16string value;
        if (resource.getString(table, field.name, value))
            *field.text = textOf(value);
    }
}

String CFileInformation::getCompanyName() {
    return m_companyName;
}

String CFileInformation::getLegalCopyright() {
    return m_legalCopyright;
}

String CFileInformation::getLegalTrademarks() {
    return m_legalTrademarks;
}

String CFileInformation::getOriginalFilename() {
    return m_originalFilename;
}

String CFileInformation::getProductName() {
    return m_productName;
}

String CFileInformation::getProductVersion() {
    return m_productVersion;
}

String CFileInformation::getFileDescription() {
    return m_fileDescription;
}

String CFileInformation::getInternalName() {
    return m_internalName;
}

bool CFileInformation::hasVersion() {
    return m_version != nullptr;
}

P<CVersion> CFileInformation::getVersion() {
    return m_version;
}

int64_t CFileInformation::getSize() {
    return m_size;
}

P<IFileTimes> CFileInformation::getFileTimes() {
    return m_fileTimes;
}

} // namespace tessel::win32
