#pragma once

#include "tessel/IBase.h"
#include "tessel/String.h"

namespace curlpp::http {

// The header of one HTTP response: its status and its fields.
class IHTTPHeader : public virtual tessel::IBase {
public:
    virtual int getStatusCode() = 0;
    virtual tessel::String getStatusText() = 0;
    // The field's value, whatever the case of the name; empty when the field is absent.
    virtual tessel::String getField(const tessel::String& name) = 0;
};

} // namespace curlpp::http
