#pragma once

#include "tessel/IBase.h"
#include "tessel/String.h"

namespace tessel {

// A help document that shows its topics.
class IHelp : public virtual IBase {
public:
    // An empty topic shows the document's start page.
    virtual void showTopic(const String& topic) = 0;
};

} // namespace tessel
