#pragma once

// The engine's entry points, exported by name with C linkage.

#include "ursa/IDiscImageCreator.h"
#include "ursa/IManager.h"
#include "ursa/IPopulateDirectory.h"
#include "ursa/IProject.h"
#include "ursa/IProjectTools.h"
#include "ursa/IWriter.h"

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

typedef bool (*URSA_CreateManagerEx_t)(int32_t interfaceNumber, ursa::IManager** out, ursa::IFolderManager* folders);
// The calling thread's last engine error; 0 none, negative an error.
typedef int32_t (*URSA_GetLastError_t)();
// Codes above 0 are not stored.
typedef void (*URSA_SetLastError_t)(int32_t code);
typedef ursa::IString* (*URSA_GetXMLFromMessageID_t)(int32_t id, ursa::IProperties* properties);
typedef bool (*URSA_Project_CreateDataExProject_t)(int32_t interfaceNumber, ursa::IDataProject** out, int32_t mode);
typedef ursa::IPopulateDirectory* (*URSA_CreatePopulateDirectory_t)(ursa::IManager* manager);
typedef ursa::INameConverter* (*URSA_CreateNameConverterStandard_t)(uint32_t flags);
typedef ursa::IDiscImageCreatorFactory* (*URSA_CreateMSISODiscImageCreatorFactory_t)();
typedef bool (*URSA_Project_CreateSessionedDiscImageWriter_t)(int32_t interfaceNumber,
                                                             ursa::ISessionedDiscImageWriter** out);
typedef bool (*URSA_Project_CreateOptions_t)(int32_t interfaceNumber, ursa::IOptions** out);
typedef bool (*URSA_Project_CreateBuildOptionsFilter_t)(int32_t interfaceNumber, ursa::IOptionsFilterBuilder** out);
typedef bool (*URSA_Project_CreateOptionsFilterChain_t)(int32_t interfaceNumber, ursa::IOptionsFilterChain** out);
typedef bool (*URSA_Project_CreateOptionsFilterProviderAndListener_t)(int32_t interfaceNumber,
                                                                     ursa::IOptionsFilterProviderAndListener** out);
typedef bool (*URSA_Project_GetGlobalMultiURLSerializer_t)(int32_t interfaceNumber, ursa::ISerializer** out);
typedef ursa::IStatusDevice* (*URSA_GetDefaultStatusDevice_t)();
typedef int64_t (*URSA_GetMaximumFileSize_t)(ursa::IString* uri);
// Disc types.
typedef bool (*URSA_IsDiscTypeWriteable_t)(int32_t type);
typedef bool (*URSA_IsDiscTypeRewriteable_t)(int32_t type);
typedef bool (*URSA_IsDiscTypeEraseable_t)(int32_t type);
typedef int32_t (*URSA_GetDiscTypeCategory_t)(int32_t type);
typedef int32_t (*URSA_GetPrimaryDiscType_t)(int32_t type);
typedef ursa::IString* (*URSA_GetStringFromDiscType_t)(int32_t type);
// Blocks of 2048 bytes; `hint` -1 for none.
typedef int64_t (*URSA_GetMaximumDiscCapacity_t)(int32_t type, int64_t hint);
typedef double (*URSA_KBSSpeedToXSpeed_t)(int32_t type, int32_t kbs);
typedef bool (*URSA_CanDiscTypeBeFinalized_t)(int32_t type);
typedef ursa::ISearchDirectory* (*URSA_CreateSearchDirectory_t)(ursa::IManager* manager);
typedef bool (*URSA_Project_CreateFolderPopulator_t)(ursa::INameConverter* converter, int32_t flags,
                                                     ursa::IFolderPopulator** out);
typedef bool (*URSA_Project_CreateNodeSourceChecker_t)(int32_t interfaceNumber, ursa::INodeSourceChecker** out);
typedef ursa::IFilesystemCopy* (*URSA_CreateFilesystemCopy_t)(int32_t argument);
}
