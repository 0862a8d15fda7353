#include "CDataTree.h"
#include "CImageSource.h"
#include "Object.h"

namespace orix2 {

std::shared_ptr<CDataTree> readUdfTree(const std::shared_ptr<CImageSource>&, size_t, int32_t& error) {
    error = ORIX_ERROR_INCOMPATIBLE_FILE_SYSTEM;
    return nullptr;
}

} // namespace orix2
