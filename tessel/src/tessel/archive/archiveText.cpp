#include "archiveText.h"

#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"

namespace tessel::archive {

std::string utf8Of(const String& text) {
    if (!text.get() || text->isNull())
        return std::string();
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
}

String join(const String& first, const String& second) {
    return joinString(first, second);
}

String join(const String& first, const String& second, const String& third) {
    return joinString(joinString(first, second), third);
}

String uriText(const IURI* uri) {
    if (!uri)
        return String(u"");
    return const_cast<IURI*>(uri)->toString();
}

P<IURI> makeEntryURI(const String& name, uint64_t offset, const String& archive) {
    const std::string query = "offset=" + std::to_string(offset);
    return make<CURI>(String(u"zipfile"), join(String(u"/"), name), String(), String(), String(),
                      fromUTF8(query.c_str()), archive);
}

bool isFolderURI(const IURI* uri) {
    return uri && uri->getPath()->endsWith(u"/");
}

String entryName(const IURI* uri) {
    if (!uri || !uri->hasName())
        return String(u"");
    return uri->getName();
}

} // namespace tessel::archive
