#pragma once

#include "tessel/CReferencable.h"
#include "tessel/IBase.h"

namespace tessel {

// "class " followed by the demangled qualified name of the type, as texts name classes.
String getClassName(const std::type_info& type);

// Base class of nearly every class of the system: the IBase part together with the
// reference count. Concrete classes derive from it and virtually from their interfaces.
class CObject : public CReferencable, public virtual IBase {
public:
    CObject() = default;
    CObject(const CObject& other) : IBase(other), CReferencable(other) {}
    CObject& operator=(const CObject&) { return *this; }
    ~CObject() override = default;

    void addRef() override { CReferencable::addRef(); }
    void release() override { CReferencable::release(); }
    bool queryDelegate(const std::type_info& type, IBase*& delegate, SDelegateChain*& delegates) override;
    // "class <qualified name> object"
    String toString() override;
};

} // namespace tessel
