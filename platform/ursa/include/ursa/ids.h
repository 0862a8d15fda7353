#pragma once

#include <cstdint>

namespace ursa {

// Interface ids that QueryInterface takes; the same numbers in the engine and the system.
enum EInterfaceId : int32_t {
    eIdInterface = 0,
    eIdDiscInformation = 9,
    eIdString = 10,
    eIdProperties = 11,
    eIdReadStream = 12,
    eIdDirectory = 15,
    eIdNode = 16,
    eIdFile = 17,
    eIdBlockReadStream = 26,
    eIdVolume = 27,
    eIdFilesystem = 28,
    eIdNameConverter = 29,
    eIdReadStreamLocator = 31,
    eIdISOVolume = 34,
    eIdPopulateDirectory = 36,
    eIdPopulateDirectoryFeedback = 37,
    eIdEnum = 40,
    eIdStringToInterfaceMap = 41,
    eIdReadStreamCreator = 47,
    eIdDataComponent = 59,
    eIdProjectNode = 60,
    eIdProjectFolderNode = 61,
    eIdProjectFileNode = 63,
    eIdDataComponentListener = 64,
    eIdDiscImageCreator = 78,
    eIdImageView = 85,
    eIdDataProject = 89,
    eIdEmbeddedBrowser = 91,
    eIdFolderPopulatorCallback = 97,
    eIdDiscImageCreatorFactory = 100,
    eIdFilesystemObjectCreator = 103,
    eIdNodeSourceCheckerCallback = 119,
    eIdReadStreamBase = 163,
};

// Project nodes' kinds.
enum EProjectNodeKind : int32_t { eNodeKindFolder = 0, eNodeKindFile = 1, eNodeKindFile2 = 2 };

// Enumeration kinds of directories, and of project folder nodes (7: every child as 60).
enum EEnumKind : int32_t { eEnumFolders = 1, eEnumFiles = 2, eEnumAll = 3, eEnumProjectNodes = 7 };

} // namespace ursa
