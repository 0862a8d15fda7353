#include "tessel/win32/CDesktopFileObject.h"

#include "tessel/CReadOnlyError.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"

namespace tessel::win32 {

CDesktopFileObject::CDesktopFileObject() : m_name(u""), m_uri(make<CURI>(String(u"shellid:/"))) {
    throw CURITypeNotSupportedError(m_uri.get());
}

void CDesktopFileObject::setCreatedTimeMicros(int64_t) {
    throw CReadOnlyError(u"desktop");
}

void CDesktopFileObject::setAttributes(int32_t) {
    throw CReadOnlyError(u"desktop");
}

P<IURI> CDesktopFileObject::getURI() {
    return m_uri;
}

P<IURI> CDesktopFileObject::getIconURI(bool) {
    return nullptr;
}

String CDesktopFileObject::getTypeName() {
    return String(u"");
}

} // namespace tessel::win32
