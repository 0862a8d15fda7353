#include "tessel/CURIFormatError.h"

namespace tessel {

CURIFormatError::CURIFormatError(const IURI* uri) : CURIError(String(), uri) {
    if (uri) {
        String message(u"The URI ('");
        message.append(const_cast<IURI*>(uri)->toString()).append(u"') has an invalid format.");
        setMessage(message);
    } else {
        setMessage(u"The URI has an invalid format.");
    }
}

} // namespace tessel
