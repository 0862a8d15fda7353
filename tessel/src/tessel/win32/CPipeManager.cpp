#include "tessel/win32/CPipeManager.h"

#include "tessel/win32/CPipeClient.h"
#include "tessel/win32/CPipeServer.h"

namespace tessel::win32 {

P<IPipeServer> CPipeManager::createPipeServer(const String& name) {
    return make<CPipeServer>(name);
}

P<IPipeClient> CPipeManager::createPipeClient(const String& name) {
    return make<CPipeClient>(name);
}

} // namespace tessel::win32
