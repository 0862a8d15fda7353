#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"

using namespace tessel;

// Parses a URI, reads its parts and parses its printed form again.
TAVISTREL_FUZZ_TARGET(uri) {
    try {
        P<CURI> uri = make<CURI>(fuzz::textOf(data, size));
        uri->getScheme();
        uri->getHost();
        uri->getPort();
        uri->getPath();
        uri->getQuery();
        uri->getFragment();
        uri->getFileName();
        uri->getExtension();
        uri->getParentPath();
        uri->getQueryParameter(String(u"a"));
        P<CURI> again = make<CURI>(uri->toString());
        again->equals(*uri);
    } catch (const CException&) {
    }
}
