#pragma once

#include <exception>
#include <string>

namespace freeimage {

// The failure of the picture readers and writers; its message names the source or target.
class IError {
public:
    virtual ~IError() = default;
    // Deletes the error object.
    virtual void destroy() = 0;
    virtual int getCode() const = 0;
    virtual const char* getMessage() const = 0;
};

class CError : public std::exception, public IError {
public:
    CError(int code, const std::string& message);
    CError(const CError& other);
    CError& operator=(const CError& other);

    const char* what() const noexcept override;
    void destroy() override;
    int getCode() const override;
    const char* getMessage() const override;

private:
    int m_code = 0;
    std::string m_message;
};

} // namespace freeimage
