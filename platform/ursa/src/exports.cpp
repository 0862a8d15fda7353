// The entry points: the only names the engine exports.

#include "CDataProject.h"
#include "CManager.h"

#include "ursa/ursa.h"

#include <exception>

#define URSA_EXPORT extern "C" __attribute__((visibility("default")))

using namespace ursa;

URSA_EXPORT IManager* URSA_GetMan() {
    try {
        return engine::getManager();
    } catch (...) {
        return nullptr;
    }
}

URSA_EXPORT bool URSA_CreateManager(int32_t interfaceNumber, IManager** out) {
    if (!out)
        return false;
    *out = interfaceNumber == 1 ? URSA_GetMan() : nullptr;
    return *out != nullptr;
}

// The writing side (creators, images, recorders) is not part of the engine yet, so there
// is no factory to hand out.
URSA_EXPORT bool URSA_Project_GetGlobalDiscImageCreatorFactory(int32_t, IDiscImageCreatorFactory** out) {
    if (out)
        *out = nullptr;
    return false;
}

URSA_EXPORT bool URSA_Project_CreateDataProject(int32_t interfaceNumber, IDataProject** out) {
    if (!out)
        return false;
    *out = nullptr;
    if (interfaceNumber != 53 && interfaceNumber != 89)
        return false;
    try {
        *out = engine::createDataProject();
    } catch (...) {
        return false;
    }
    return true;
}
