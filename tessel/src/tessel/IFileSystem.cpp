#include "tessel/IFileSystem.h"

#include "tessel/CException.h"

namespace tessel {

void IFileSystem::copyFile(const IURI&, const IURI&, bool, ICopyFileProgessListener*) {
    throw CMethodNotImplementedError(u"IFileSystem::copyFile", this);
}

} // namespace tessel
