#include "tessel/win32/fileObjectShell.h"

#include "tessel/CException.h"
#include "tessel/IFileType.h"
#include "tessel/IFileTypesManager.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"

namespace tessel::win32 {

namespace {

// The type of the item: "Directory" for a folder, else the one of its extension.
P<IFileType> typeOf(const IURI& uri, bool folder) {
    String key = folder ? String(u"Directory") : uri.getExtension();
    if (key->isNull() || key->isEmpty())
        return nullptr;
    P<IFileTypesManager> types = getFileTypesManager();
    return types ? types->getFileType(key) : nullptr;
}

} // namespace

P<IURI> fileObjectIconURI(const IURI& uri, bool folder, bool) {
    try {
        P<IFileType> type = typeOf(uri, folder);
        return type ? type->getIconURI() : nullptr;
    } catch (const CException&) {
        return nullptr;
    }
}

String fileObjectTypeName(const IURI& uri) {
    try {
        P<IFileType> type = typeOf(uri, false);
        return type ? type->getName() : String(u"");
    } catch (const CException&) {
        return String(u"");
    }
}

} // namespace tessel::win32
