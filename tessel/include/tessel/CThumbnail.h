#pragma once

#include "tessel/CMimeType.h"
#include "tessel/CObject.h"
#include "tessel/IThumbnail.h"
#include "tessel/P.h"

#include <cstdint>
#include <utility>

namespace tessel {

class IURI;

// An immutable thumbnail record: it keeps its own copies of the URI and the MIME type,
// and hands out copies, so no caller can change it.
class CThumbnail : public CObject, public virtual IThumbnail {
public:
    // CInvalidArgError without a URI.
    CThumbnail(const IURI* uri, int32_t width, int32_t height, const CMimeType& mimeType);
    ~CThumbnail() override;

    P<IURI> getURI() override;
    std::pair<int32_t, int32_t> getSize() override;
    CMimeType getMimeType() override;

private:
    P<IURI> m_uri;
    int32_t m_width;
    int32_t m_height;
    CMimeType m_mimeType;
};

} // namespace tessel
