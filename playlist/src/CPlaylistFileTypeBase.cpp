#include "playlist/CPlaylistFileTypeBase.h"

#include "tessel/IString.h"
#include "tessel/cast.h"

namespace playlist {

using tessel::P;
using tessel::String;

CPlaylistFileTypeBase::CPlaylistFileTypeBase(const String& name)
    : m_name(name), m_extensions(tessel::make<tessel::CArray>(10)) {}

void CPlaylistFileTypeBase::addExtension(const String& extension) {
    m_extensions->add(extension.get());
}

bool CPlaylistFileTypeBase::supportsExtension(const String& extension) {
    String dotted = extension;
    if (!dotted->startsWith(u"."))
        dotted = String(dotted->prepend(u"."));
    const int32_t count = m_extensions->getSize();
    for (int32_t i = 0; i < count; ++i) {
        String known(tessel::checkedCast<tessel::IString>(m_extensions->get(i)));
        if (known->equalsNoCase(dotted))
            return true;
    }
    return false;
}

P<tessel::IArray> CPlaylistFileTypeBase::getExtensionArray() {
    return m_extensions;
}

P<tessel::IURI> CPlaylistFileTypeBase::getIconURI() {
    return nullptr;
}

String CPlaylistFileTypeBase::getName() {
    return m_name;
}

P<tessel::IConstEnum> CPlaylistFileTypeBase::getExtensions() {
    return m_extensions->getConstEnum();
}

String CPlaylistFileTypeBase::getApplicationName() {
    return String(u"");
}

P<tessel::IURI> CPlaylistFileTypeBase::getApplication() {
    return nullptr;
}

} // namespace playlist
