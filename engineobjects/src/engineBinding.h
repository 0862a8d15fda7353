#pragma once

// The entry points of the bound engine, resolved once when the file-system factory is
// made and shared by every engine object of this component.

#include "ursa/ursa.h"

namespace tessel {
class IDynamicLibrary;
}

struct SEngineEntryPoints {
    URSA_GetMan_t getMan = nullptr;
    URSA_Project_GetGlobalDiscImageCreatorFactory_t getCreatorFactory = nullptr;
    URSA_Project_CreateDataProject_t createDataProject = nullptr;
};

// Resolves the entry points when `module` differs from the one bound before.
void bindEngine(tessel::IDynamicLibrary* module);
const SEngineEntryPoints& engineEntryPoints();
