#pragma once

#include "tessel/CFileValueStoreBase.h"

namespace tessel {

// The settings store kept in the JSON file of a URI.
class CJsonValueStore : public CFileValueStoreBase {
public:
    CJsonValueStore(const IURI& uri, int32_t mode) : CFileValueStoreBase(uri, mode, u"CJsonValueStore") {}
};

} // namespace tessel
