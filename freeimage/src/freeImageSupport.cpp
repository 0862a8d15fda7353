#include "freeImageSupport.h"

#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <FreeImage.h>

#include <atomic>

namespace freeimage::detail {

namespace {

std::atomic<IFreeImageErrorListener*> g_listener{nullptr};

void onFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message) {
    if (IFreeImageErrorListener* listener = g_listener.load()) {
        listener->onError(int(format), message);
        return;
    }
    const std::string text = std::string(message ? message : "Unknown error") + " in " + formatName(int(format));
    tessel::getLogManager()->warning(u"CFreeImageFactory", stringOf(text));
}

} // namespace

void setCurrentListener(IFreeImageErrorListener* listener) {
    g_listener.store(listener);
}

void clearCurrentListener(IFreeImageErrorListener* owner) {
    if (!owner) {
        g_listener.store(nullptr);
        return;
    }
    IFreeImageErrorListener* expected = owner;
    g_listener.compare_exchange_strong(expected, nullptr);
}

IFreeImageErrorListener* currentListener() {
    return g_listener.load();
}

void installMessageHandler(bool install) {
    FreeImage_SetOutputMessage(install ? &onFreeImageMessage : nullptr);
}

std::string formatName(int format) {
    if (format == -1)
        return "Unknown format";
    const char* name = FreeImage_GetFormatFromFIF(FREE_IMAGE_FORMAT(format));
    return name ? name : "Unknown format";
}

std::string utf8Of(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return {};
    tessel::String utf8 = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

tessel::String stringOf(const std::string& utf8) {
    return tessel::wcharFromUTF8(utf8.c_str(), int32_t(utf8.size()));
}

} // namespace freeimage::detail
