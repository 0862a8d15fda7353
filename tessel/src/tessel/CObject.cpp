#include "tessel/CObject.h"

#include "tessel/IString.h"
#include "tessel/String.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tessel {

String getClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name("class ");
    name += status == 0 && demangled ? demangled.get() : type.name();
    return String(name.c_str());
}

bool CObject::queryDelegate(const std::type_info&, IBase*&, SDelegateChain*&) {
    return true;
}

String CObject::toString() {
    String name = getClassName(typeid(*this));
    return String(name->append(" object"));
}

} // namespace tessel
