#pragma once

#include "tessel/IBase.h"
#include "tessel/IFileType.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IURI;

// File types known to the desktop and the programs that open them.
class IFileTypesManager : public virtual IBase {
public:
    class IFileTypeVisitor : public virtual IBase {
    public:
        // False stops the walk.
        virtual bool visit(IFileType* type, int32_t argument) = 0;
    };

    // Walks every registered extension's type, in ascending order, then the groups
    // ("Image Files", ...). False when the visitor stopped the walk. A manager that lists
    // no types visits nothing.
    virtual bool forEachFileType(IFileTypeVisitor* visitor, int32_t argument) {
        (void)visitor;
        (void)argument;
        return true;
    }
    // The type registered for an extension with its dot (".txt"), or for "Directory";
    // none when the system knows too little about it.
    virtual P<IFileType> getFileType(const String& extension) = 0;
    // The type of the file or folder the URI names; none when the system reports nothing.
    virtual P<IFileType> getFileTypeOf(const IURI& uri) = 0;
};

P<IFileTypesManager>& getFileTypesManager();

} // namespace tessel
