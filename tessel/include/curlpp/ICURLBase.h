#pragma once

#include "tessel/IBase.h"

#include <curl/curl.h>

namespace curlpp {

// An object that owns a libcurl easy handle.
class ICURLBase : public virtual tessel::IBase {
public:
    virtual CURL* getHandle() = 0;
};

} // namespace curlpp
