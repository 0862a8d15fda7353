#pragma once

// The engine's entry points, exported by name with C linkage.

#include "ursa/IDiscImageCreator.h"
#include "ursa/IManager.h"
#include "ursa/IProject.h"

#include <cstdint>

extern "C" {

// The engine manager, referenced.
typedef ursa::IManager* (*URSA_GetMan_t)();
// True with `out` = a new manager (interface 1 = the manager).
typedef bool (*URSA_CreateManager_t)(int32_t interfaceNumber, ursa::IManager** out);
// True with `out` = the global disc-image creator factory (interface 100).
typedef bool (*URSA_Project_GetGlobalDiscImageCreatorFactory_t)(int32_t interfaceNumber,
                                                                ursa::IDiscImageCreatorFactory** out);
// True with `out` = a new empty data project (interface 89 or 53).
typedef bool (*URSA_Project_CreateDataProject_t)(int32_t interfaceNumber, ursa::IDataProject** out);
}
