#include "tessel/CException.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CString.h"
#include "tessel/CThreadLocalStorage.h"
#include "tessel/cast.h"

namespace tessel {

namespace {

String orDefault(const String& text, const String& fallback) {
    return text->isEmpty() ? fallback : text;
}

// Each thread's code-page text of `what` lives here until the factory is cleared.
P<CThreadLocalStorage>& exceptionTextSlot() {
    static char key;
    return CGlobalObjFactory::access<CThreadLocalStorage>(&key, &createDefault<CThreadLocalStorage>);
}

} // namespace

[[noreturn]] void throwCastError(IBase* object, const std::type_info& target) {
    throw CCastError(object, target);
}

CException::CException(const String& message, const String& name) : m_name(name), m_message(message) {}

CException::CException(const CException& other)
    : IBase(other), std::exception(other), CObject(other), m_name(other.m_name), m_message(other.m_message) {}

CException& CException::operator=(const CException& other) {
    m_name = other.m_name;
    m_message = other.m_message;
    return *this;
}

CException::~CException() = default;

const char* CException::what() const noexcept {
    try {
        IString* message = m_message.get();
        if (message->hasEncodingId(ICharEncoding::CODEPAGE_ID) && message->isZeroTerminated())
            return reinterpret_cast<const char*>(message->getData());
        P<IString> converted = make<CCPString>(message);
        // The converted text is terminated: its bytes and the one-byte terminator go together.
        int32_t length = converted->getByteLength() + 1;
        P<CThreadLocalStorage> slot = exceptionTextSlot();
        P<IMemoryBlock> block = queryCast<IMemoryBlock>(slot->getObject());
        if (!block) {
            block = make<CMemoryBlock>(length);
            slot->setObject(block.get());
        }
        block->assign(converted->getData(), length);
        return reinterpret_cast<const char*>(block->getData());
    } catch (...) {
        return "";
    }
}

String CException::getName() const {
    return m_name;
}

String CException::getMessage() const {
    return m_message;
}

P<CException> CException::clone() const {
    return make<CException>(m_message, m_name);
}

void CException::setName(const String& name) {
    m_name = name;
}

void CException::setMessage(const String& message) {
    m_message = message;
}

CError::CError(const String& message, const String& name) {
    setName(name->isNull() ? String(u"Error") : name);
    setMessage(message->isNull() ? String(u"Unspecified error") : message);
}

CParseError::CParseError(const String& message) : CError(message, u"Parse error") {}

CJsonParserError::CJsonParserError(const String& message) : CError(message, u"JSONParser Error") {}

CInvalidVolumeIDError::CInvalidVolumeIDError(const String& volumeId)
    : CError(String(u"Invalid volume id: ").append(volumeId), u"Invalid Volume ID Error") {}

CObjectError::CObjectError(IBase* object, const std::type_info* objectClass, const String& message)
    : CError(u"", u"Object error"), m_objectDescription(u"") {
    if (!objectClass && object)
        objectClass = &typeid(*object);
    if (object)
        m_objectDescription = String(u"object: ").append(object->toString());
    else if (objectClass)
        m_objectDescription = String(u"object class: ").append(getClassName(*objectClass));
    else
        m_objectDescription = u"unknown object";
    if (message->isNull())
        setMessage(m_objectDescription);
    else
        setMessage(message->replace(String(u"%OBJECTDESC%"), m_objectDescription));
}

String CObjectError::getObjectDescription() const {
    return m_objectDescription;
}

namespace {

String castMessage(IBase* object, const std::type_info& target) {
    String message(u"Error casting a '");
    message.append(object ? getClassName(typeid(*object)) : String(u"unknown object"));
    message.append(u"' object to '").append(getClassName(target)).append(u"'.");
    return message;
}

} // namespace

CCastError::CCastError(IBase* object, const std::type_info& targetClass)
    : CObjectError(object, nullptr, castMessage(object, targetClass)) {
    setName(u"Cast error");
}

CInvalidArgError::CInvalidArgError(const String& argument, const String& methodName, IBase* object,
                                   const std::type_info* objectClass)
    : CObjectError(object, objectClass), m_methodName(methodName), m_argument(argument) {
    String message(u"An invalid argument was passed to method '");
    message.append(orDefault(methodName, u"unspecified method"))
        .append(u"' of '")
        .append(getObjectDescription())
        .append(u"': ")
        .append(orDefault(argument, u"unspecified argument"));
    setMessage(message);
}

String CInvalidArgError::getArgument() const {
    return m_argument;
}

String CInvalidArgError::getMethodName() const {
    return m_methodName;
}

CInvalidObjectStateError::CInvalidObjectStateError(const String& reason, IBase* object,
                                                   const std::type_info* objectClass)
    : CObjectError(object, objectClass), m_reason(reason) {
    String message(u"The object is in an invalid state (");
    message.append(getObjectDescription()).append(u"): ").append(reason).append(u".");
    setMessage(message);
}

String CInvalidObjectStateError::getReason() const {
    return m_reason;
}

CEndOfEnumError::CEndOfEnumError(IBase* object, const std::type_info* objectClass)
    : CInvalidObjectStateError(u"end of enumeration already reached", object, objectClass) {}

CMethodNotImplementedError::CMethodNotImplementedError(const String& methodName, IBase* object,
                                                       const std::type_info* objectClass)
    : CObjectError(object, objectClass), m_methodName(methodName) {
    String message(u"Method not implemented (");
    message.append(getObjectDescription())
        .append(u"): ")
        .append(orDefault(methodName, u"unspecified method"))
        .append(u".");
    setMessage(message);
}

String CMethodNotImplementedError::getMethodName() const {
    return m_methodName;
}

} // namespace tessel
