#pragma once

#include "tessel/CFileValueStoreBase.h"

namespace tessel {

// The settings store kept in the XML file of a URI.
class CXmlValueStore : public CFileValueStoreBase {
public:
    CXmlValueStore(const IURI& uri, int32_t mode) : CFileValueStoreBase(uri, mode, u"CXmlValueStore") {}
};

} // namespace tessel
