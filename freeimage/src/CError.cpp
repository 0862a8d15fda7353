#include "freeimage/CError.h"

namespace freeimage {

CError::CError(int code, const std::string& message) : m_code(code), m_message(message) {}

CError::CError(const CError& other) : std::exception(other), IError(other), m_code(other.m_code),
                                      m_message(other.m_message) {}

CError& CError::operator=(const CError& other) {
    m_code = other.m_code;
    m_message = other.m_message;
    return *this;
}

const char* CError::what() const noexcept {
    return m_message.c_str();
}

void CError::destroy() {
    delete this;
}

int CError::getCode() const {
    return m_code;
}

const char* CError::getMessage() const {
    return m_message.c_str();
}

} // namespace freeimage
