#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileInformation.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {
class CVersion;
class IFileTimes;
class IURI;
} // namespace tessel

namespace tessel::win32 {

// What a local file tells about itself, gathered once at construction: the texts of the
// version resource of a PE file under its first translation, its fixed version, and its
// size and times from the system service. Files without a version resource (ELF programs,
// documents) give empty texts and no version. A missing file raises CFileNotFoundError.
class CFileInformation : public CObject, public virtual IFileInformation {
public:
    explicit CFileInformation(const IURI& uri);
    ~CFileInformation() override;

    String getCompanyName() override;
    String getLegalCopyright() override;
    String getLegalTrademarks() override;
    String getOriginalFilename() override;
    String getProductName() override;
    String getProductVersion() override;
    String getFileDescription() override;
    String getInternalName() override;
    bool hasVersion() override;
    P<CVersion> getVersion() override;
    int64_t getSize() override;
    P<IFileTimes> getFileTimes() override;

private:
    void readVersionResource(const IURI& uri);

    String m_companyName;
    String m_legalCopyright;
    String m_legalTrademarks;
    String m_originalFilename;
    String m_productName;
    String m_productVersion;
    String m_fileDescription;
    String m_internalName;
    P<CVersion> m_version;
    int64_t m_size = 0;
    P<IFileTimes> m_fileTimes;
};

} // namespace tessel::win32
