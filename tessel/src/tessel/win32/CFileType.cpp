#include "tessel/win32/CFileType.h"

#include "tessel/CURI.h"
#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

namespace tessel::win32 {

namespace {

P<IURI> copyOf(const IURI* uri) {
    return uri ? uri->clone() : P<IURI>();
}

} // namespace

CFileType::CFileType() : m_name(u""), m_applicationName(u""), m_extensions(make<CArray>(10)) {}

CFileType::CFileType(const SShellFileInfo& info) : CFileType() {
    if (!info.typeName->isNull())
        m_name = info.typeName;
    m_iconIndex = info.iconIndex;
}

void CFileType::setIconURI(const IURI* uri) {
    m_iconURI = copyOf(uri);
}

void CFileType::setName(const String& name) {
    m_name = name;
}

void CFileType::setPerceivedType(int32_t type) {
    m_perceivedType = type;
}

void CFileType::addExtension(const String& extension) {
    m_extensions->add(extension.get());
}

void CFileType::setApplicationName(const String& name) {
    m_applicationName = name;
}

void CFileType::setApplication(const IURI* uri) {
    m_application = copyOf(uri);
}

void CFileType::setSystemIconIndex(int32_t index) {
    m_iconIndex = index;
}

void CFileType::setGroup(bool group) {
    m_flag = group;
}

P<IURI> CFileType::getIconURI() {
    if (m_iconIndex >= 0)
        return make<CURI>(String(u"winsysicon:").append(intToString(m_iconIndex)));
    return m_iconURI;
}

String CFileType::getName() {
    return m_name;
}

P<IConstEnum> CFileType::getExtensions() {
    return m_extensions->getConstEnum();
}

String CFileType::getApplicationName() {
    return m_applicationName;
}

P<IURI> CFileType::getApplication() {
    return m_application;
}

bool CFileType::getFlag() {
    return m_flag;
}

int32_t CFileType::getPerceivedType() {
    return m_perceivedType;
}

} // namespace tessel::win32
