#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <exception>
#include <typeinfo>

namespace tessel {

// Root of every failure of the system: a short name saying what kind of failure it
// is and a message for people. Thrown by value, caught by reference.
class CException : public std::exception, public CObject {
public:
    explicit CException(const String& message = String(), const String& name = String());
    CException(const CException& other);
    CException& operator=(const CException& other);
    ~CException() override;

    // The message as zero-terminated Windows-1252 text. The pointer stays valid on the
    // calling thread until that thread calls `what` again or ends.
    const char* what() const noexcept override;
    virtual String getName() const;
    virtual String getMessage() const;
    // A counted copy of the root class (name and message only), to hand a failure
    // to another thread.
    virtual P<CException> clone() const;

protected:
    void setName(const String& name);
    void setMessage(const String& message);

private:
    String m_name;
    String m_message;
};

// "Error" and "Unspecified error" stand in for a null name and a null message.
class CError : public CException {
public:
    explicit CError(const String& message = String(), const String& name = String());
};

class CParseError : public CError {
public:
    explicit CParseError(const String& message = String());
};

class CJsonParserError : public CError {
public:
    explicit CJsonParserError(const String& message = String());
};

class CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(const String& volumeId);
};

// An error about an object, described as "object: <its text>", "object class: <name>"
// or "unknown object". A message containing "%OBJECTDESC%" gets the description there.
class CObjectError : public CError {
public:
    explicit CObjectError(IBase* object = nullptr, const std::type_info* objectClass = nullptr,
                          const String& message = String());

    String getObjectDescription() const;

private:
    String m_objectDescription;
};

class CCastError : public CObjectError {
public:
    CCastError(IBase* object, const std::type_info& targetClass);
};

class CInvalidArgError : public CObjectError {
public:
    explicit CInvalidArgError(const String& argument = String(), const String& methodName = String(),
                              IBase* object = nullptr, const std::type_info* objectClass = nullptr);

    String getArgument() const;
    String getMethodName() const;

private:
    String m_methodName;
    String m_argument;
};

class CInvalidObjectStateError : public CObjectError {
public:
    explicit CInvalidObjectStateError(const String& reason = String(), IBase* object = nullptr,
                                      const std::type_info* objectClass = nullptr);

    String getReason() const;

private:
    String m_reason;
};

class CEndOfEnumError : public CInvalidObjectStateError {
public:
    explicit CEndOfEnumError(IBase* object = nullptr, const std::type_info* objectClass = nullptr);
};

class CMethodNotImplementedError : public CObjectError {
public:
    explicit CMethodNotImplementedError(const String& methodName = String(), IBase* object = nullptr,
                                        const std::type_info* objectClass = nullptr);

    String getMethodName() const;

private:
    String m_methodName;
};

} // namespace tessel
