#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/CVersion.h"
#include "tessel/win32/CFileInformation.h"

using namespace tessel;

// Version information of a program file, read from its resources.
TAVISTREL_FUZZ_TARGET(fileversion) {
    try {
        const std::string path = fuzz::writeScratchFile("program.exe", data, size);
        P<win32::CFileInformation> info = make<win32::CFileInformation>(*fuzz::fileURI(path));
        info->getCompanyName();
        info->getProductName();
        info->getProductVersion();
        info->getFileDescription();
        if (info->hasVersion())
            info->getVersion();
    } catch (const CException&) {
    }
}
