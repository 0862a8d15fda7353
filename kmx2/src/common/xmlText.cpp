#include "common/xmlText.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/tinyXmlSupport.h"

namespace kmx2::common {

std::string utf8Of(const tessel::String& text) {
    tessel::String utf8 = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::string printElement(const TiXmlElement& element) {
    tessel::CTinyXmlLock lock(true);
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    element.Accept(&printer);
    return printer.Str();
}

} // namespace kmx2::common
