#include "freeimage/CFreeImageFactory.h"

#include "freeimage/CFreeImageReader.h"
#include "freeimage/CFreeImageWriter.h"
#include "freeImageSupport.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <FreeImage.h>

namespace freeimage {

CFreeImageFactory::CFreeImageFactory() : m_lock(tessel::createMutex()) {
    detail::clearCurrentListener();
    detail::installMessageHandler(true);
}

CFreeImageFactory::~CFreeImageFactory() {
    detail::installMessageHandler(false);
    detail::clearCurrentListener();
}

void CFreeImageFactory::setLog(tessel::ILog* log) {
    m_log = log;
}

tessel::P<IFreeImageReader> CFreeImageFactory::createReader(const void* data, int64_t size) {
    return tessel::make<CFreeImageReader>(m_lock.get(), m_log.get(), data, size);
}

tessel::P<IFreeImageReader> CFreeImageFactory::createReader(const tessel::String& path,
                                                            tessel::IMemoryManager* memory) {
    return tessel::make<CFreeImageReader>(m_lock.get(), m_log.get(), path, memory);
}

tessel::P<IFreeImageReader> CFreeImageFactory::createReader(const char16_t* path, tessel::IMemoryManager* memory) {
    return createReader(tessel::fromWChar(path ? path : u""), memory);
}

tessel::P<IFreeImageWriter> CFreeImageFactory::createWriter() {
    return tessel::make<CFreeImageWriter>(m_lock.get(), m_log.get());
}

tessel::P<tessel::CArray> CFreeImageFactory::getSupportedExtensions(bool writable) {
    tessel::P<tessel::CArray> result = tessel::make<tessel::CArray>();
    m_lock->lock();
    try {
        const int count = FreeImage_GetFIFCount();
        for (int format = 0; format < count; ++format) {
            const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(format);
            if (FreeImage_IsPluginEnabled(fif) <= 0)
                continue;
            if (writable && !FreeImage_FIFSupportsWriting(fif))
                continue;
            const char* list = FreeImage_GetFIFExtensionList(fif);
            std::string extensions = list ? list : "";
            size_t start = 0;
            while (!extensions.empty() && start <= extensions.size()) {
                const size_t comma = extensions.find(',', start);
                const std::string piece =
                    extensions.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                tessel::String text = detail::stringOf(piece);
                result->add(text.get());
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
    } catch (...) {
        m_lock->unlock();
        throw;
    }
    m_lock->unlock();
    return result;
}

tessel::P<IFreeImageFactory>& getFreeImageFactory() {
    static char key;
    return tessel::CGlobalObjFactory::access<IFreeImageFactory>(
        &key, [] { return tessel::P<IFreeImageFactory>(tessel::make<CFreeImageFactory>()); });
}

} // namespace freeimage
