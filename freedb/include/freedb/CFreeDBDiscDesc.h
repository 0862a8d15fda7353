#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <cstdint>

namespace freedb {

// One disc that a query found: its category, its disc id as the server gave it and its
// title (normally the artist, " / " and the title).
class CFreeDBDiscDesc : public tessel::CObject {
public:
    CFreeDBDiscDesc(const tessel::String& category, int32_t discId, const tessel::String& title)
        : category(category), discId(discId), title(title) {}

    const tessel::String category;
    const int32_t discId;
    const tessel::String title;
};

} // namespace freedb
