#include "kmx2/audiotoolshandler/CAudioToolsHandler.h"

#include "kmx2/common/CKMXError.h"
#include "tessel/CStringFormat.h"
#include "tessel/CURI.h"
#include "tessel/IDynamicLibraryLoader.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/stringConv.h"

#include <mutex>

namespace audiotoolshandler {

using tessel::P;
using tessel::String;

namespace {

std::mutex g_nameMutex;
String g_fileName;

} // namespace

void CAudioToolsHandler::setLibraryFileName(const String& fileName) {
    std::lock_guard lock(g_nameMutex);
    g_fileName = fileName;
}

String CAudioToolsHandler::getLibraryFileName() {
    std::lock_guard lock(g_nameMutex);
    return g_fileName.get() && !g_fileName->isNull() ? g_fileName : String(u"audiotools.so");
}

CAudioToolsHandler::CAudioToolsHandler() {
    P<tessel::IURI> program = tessel::getSystem()->getExecutableURI();
    P<tessel::IURI> folder = program ? program->getFolder() : nullptr;
    if (!folder)
        return;
    // Only a plain file name, so the library always comes from the program's own folder.
    const String name = getLibraryFileName();
    const String wide = tessel::toUTF16(name);
    const char16_t* chars = reinterpret_cast<const char16_t*>(wide->getData());
    const int32_t length = wide->getByteLength() / 2;
    for (int32_t i = 0; i < length; ++i)
        if (chars[i] == u'/' || chars[i] == u'\\')
            return;
    if (length == 0 || (length <= 2 && chars[0] == u'.'))
        return;
    tessel::CURI file(*folder, tessel::CURI(name));
    const String path = tessel::getSystem()->toNativePath(file, false);
    if (path->isEmpty())
        return;
    m_library = tessel::getDynamicLibraryLoader()->loadLibrary(path);
}

void* CAudioToolsHandler::resolve(const char16_t* name) {
    if (!m_library)
        throw kmx2::common::CKMXError(u"could not load the audio tools library");
    void* function = m_library->getFunction(name);
    if (!function) {
        tessel::CStringFormat text(u"the audio tools library has no function %s");
        text.pushString(String(name));
        throw kmx2::common::CKMXError(text.getString());
    }
    return function;
}

audiotools::IEqualizer* CAudioToolsHandler::createEqualizer() {
    return reinterpret_cast<audiotools::FCreateEqualizer>(resolve(u"createEqualizer"))();
}

audiotools::INormalizeAnalysator* CAudioToolsHandler::createNormalizeAnalysator() {
    return reinterpret_cast<audiotools::FCreateNormalizeAnalysator>(resolve(u"createNormalizeAnalysator"))();
}

double CAudioToolsHandler::convertDeltaDBValue(double difference) {
    return reinterpret_cast<audiotools::FConvertDeltaDBValue>(resolve(u"convertDeltaDBValue"))(difference);
}

} // namespace audiotoolshandler
