#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileTypesManager.h"

#include <map>
#include <mutex>
#include <string>

namespace tessel::win32 {

// File types from the desktop's content types (shared-mime-info through GIO): the
// description, the extension and the default program of each.
class CFileTypesManager : public CObject, public virtual IFileTypesManager {
public:
    // Types found for an extension are kept, by the extension in lower case.
    P<IFileType> getFileType(const String& extension) override;
    P<IFileType> getFileTypeOf(const IURI& uri) override;

private:
    std::mutex m_mutex;
    std::map<std::string, P<IFileType>> m_cache;
};

} // namespace tessel::win32
