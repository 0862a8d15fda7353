#include "tessel/win32/iconLoader.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CWin32IconHandleURI.h"

#include "tessel/win32/localPath.h"

#include <atomic>

namespace tessel::win32 {

namespace {

std::atomic<IconFileDecoder> s_decoder{nullptr};

// Icons larger than this are no icons; the limit keeps a caller's slip from asking the
// decoder for gigabytes.
constexpr int32_t kMaxIconSide = 4096;

String pathWithoutSlash(const IURI& uri) {
    String path = uri.getPath();
    if (path->startsWith(u"/"))
        path = path->slice(1, -1);
    return path;
}

// Module resources do not exist on Linux. The host is still read, so that a malformed
// URI fails as it always did.
void checkModuleResource(const IURI& uri) {
    const String host = uri.getHost();
    if (!host->isNull() && !host->isEmpty())
        parseInt64(host, 10);
}

bool isModuleResource(const IURI& uri) {
    return uri.isScheme(u"winModRes");
}

} // namespace

void setIconFileDecoder(IconFileDecoder decoder) {
    s_decoder.store(decoder);
}

HICON loadIcon(const IURI& uri, int32_t width, int32_t height, uint32_t /*flags*/) {
    if (isModuleResource(uri)) {
        checkModuleResource(uri);
        if (pathWithoutSlash(uri)->isEmpty())
            return 0;
        throw CURITypeNotSupportedError(&uri);
    }
    if (uri.isScheme(u"winHandle")) {
        if (auto* handleUri = dynamic_cast<CWin32IconHandleURI*>(const_cast<IURI*>(&uri)))
            handleUri->releaseOwnership();
        return parseInt64(pathWithoutSlash(uri), 10);
    }
    const std::string path = toLocalPath(uri);
    if (path.empty())
        return 0;
    IconFileDecoder decoder = s_decoder.load();
    if (!decoder)
        throw CMethodNotImplementedError(u"loadIcon");
    if (width < 0 || height < 0 || width > kMaxIconSide || height > kMaxIconSide)
        return 0;
    SIconImage image;
    if (!decoder(path, width, height, image))
        return 0;
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxIconSide || image.height > kMaxIconSide)
        return 0;
    return createIcon(std::move(image));
}

HICON loadLargeIcon(const IURI& uri, uint32_t flags) {
    return loadIcon(uri, SM_CXICON, SM_CYICON, flags);
}

HICON loadSmallIcon(const IURI& uri, uint32_t flags) {
    return loadIcon(uri, SM_CXSMICON, SM_CYSMICON, flags);
}

HMENU loadMenu(const IURI& uri) {
    if (isModuleResource(uri)) {
        checkModuleResource(uri);
        if (pathWithoutSlash(uri)->isEmpty())
            return 0;
        throw CURITypeNotSupportedError(&uri);
    }
    if (uri.isScheme(u"winHandle"))
        return parseInt64(pathWithoutSlash(uri), 10);
    return 0;
}

} // namespace tessel::win32
