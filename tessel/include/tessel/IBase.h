#pragma once

#include <typeinfo>

namespace tessel {

class String;

// One link of a cast's delegate chain: an object to ask and the next link.
struct SDelegateChain {
    class IBase* object = nullptr;
    SDelegateChain* next = nullptr;
};

// Root interface of every counted object. Interfaces derive from it virtually,
// so an object has exactly one IBase part whichever interface reaches it.
class IBase {
public:
    virtual ~IBase() = default;
    virtual void addRef() = 0;
    virtual void release() = 0;
    // Cast hook: false refuses the cast; `delegate` names an object to ask instead,
    // `delegates` a chain of further objects to try after this one.
    virtual bool queryDelegate(const std::type_info& type, IBase*& delegate, SDelegateChain*& delegates) = 0;
    virtual String toString() = 0;
};

} // namespace tessel
