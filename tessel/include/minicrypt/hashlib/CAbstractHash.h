#pragma once

#include "minicrypt/hashlib/IHash.h"
#include "tessel/CObject.h"

namespace minicrypt::hashlib {

// Texts, URIs and the hexadecimal digest over a concrete hash's stream update and digest.
class CAbstractHash : public tessel::CObject, public virtual IHash {
public:
    void updateText(const tessel::String& text) override;
    void updateFromUri(const tessel::IURI& uri) override;
    tessel::String getHexDigest() override;

protected:
    // Feeds bytes that are already in memory.
    virtual void updateBytes(const void* data, size_t length) = 0;
};

} // namespace minicrypt::hashlib
