#pragma once

#include "subtitle/ISubtitle.h"

#include "tessel/CArray.h"
#include "tessel/IBase.h"
#include "tessel/P.h"

#include <vector>

namespace subtitle {

// Reads a subtitle file into its items, in file order; CSubtitleException for a file that
// does not parse, the base library's errors for one that cannot be read.
class ISubtitleParser : public virtual tessel::IBase {
public:
    virtual tessel::P<tessel::CArray> parse() = 0;
    virtual std::vector<tessel::P<ISubtitle>> parseToVector() = 0;
};

} // namespace subtitle
