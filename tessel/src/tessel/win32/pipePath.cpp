#include "tessel/win32/pipePath.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/win32/swapFiles.h"

#include <sys/un.h>

namespace tessel::win32 {

std::string pipeSocketPath(const String& name) {
    static const char hex[] = "0123456789ABCDEF";
    if (!name.get())
        return {};
    std::string folder;
    try {
        folder = getSwapFolder();
    } catch (const CException&) {
        return {};
    }
    String utf8 = toUTF8(name);
    if (!utf8.get() || utf8->isNull() || utf8->isEmpty())
        return {};
    std::string path = folder + "/";
    {
        const uint8_t* data = utf8->getData();
        for (int32_t i = 0; i < utf8->getByteLength(); ++i) {
            const uint8_t c = data[i];
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.') {
                path += char(c);
            } else {
                path += '%';
                path += hex[c >> 4];
                path += hex[c & 15];
            }
        }
    }
    return path;
}

bool fitsSocketAddress(const std::string& path) {
    return !path.empty() && path.size() < sizeof(sockaddr_un::sun_path);
}

} // namespace tessel::win32
