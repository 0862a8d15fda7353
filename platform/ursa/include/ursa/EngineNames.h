#pragma once

// The engine's entry points by name, and the rule by which a program binds them.

#include <cstddef>
#include <string>

namespace ursa {

// Every name the program looks up, in its order.
inline constexpr const char* kEngineEntryPoints[] = {
    "URSA_CreateManager", "URSA_CreateManagerEx", "URSA_CreateIsoFilesystem", "URSA_CreatePopulateDirectory",
    "URSA_CreateSearchDirectory", "URSA_GetMan", "URSA_Project_GetGlobalDiscImageCreatorFactory",
    "URSA_Project_CreateDataProject", "URSA_Project_CreateDataExProject", "URSA_Project_CreateAudioProject",
    "URSA_Project_CreateCopyProject", "URSA_Project_CreateDiscImageProject", "URSA_Project_CreateDumpDiscImageProject",
    "URSA_Project_CreateSimpleVideoProject", "URSA_Project_GetGlobalMultiURLSerializer", "URSA_Audio_SetManager",
    "URSA_Audio_RegisterFilterPlugin", "URSA_Audio_SetGlobalLogManager", "URSA_Project_CreateSessionedDiscImageWriter",
    "URSA_Project_GetMultiFactory", "URSA_Audio_CreateAudioCDDiscImageCreatorFactory", "URSA_Audio_CreateCDAudioStream",
    "URSA_Project_SetManager", "URSA_CreateIsoFilesystemEnumerator", "URSA_Audio_LoadDefaultPlugins",
    "URSA_CreateMSISODiscImageCreatorFactory", "URSA_Audio_EnumSupportedAudioDecodingFileFormats",
    "URSA_Audio_GetMediaSourceInfo", "URSA_Audio_CreateConstFormatSoundStream",
    "URSA_Project_CreateDumpDiscImageProjectFactory", "URSA_Project_CreateNodeSourceChecker",
    "URSA_Project_CreateFolderPopulator", "URSA_CreateNameConverterStandard", "URSA_Video_SetManager",
    "URSA_Video_GetSimpleVideoSourceInfo", "URSA_Video_CreateVideoCDDiscImageCreatorFactory",
    "URSA_Video_EnumSupportedVideoCDFileFormats", "URSA_Video_CreateVideoCDSourceAnalyzer",
    "URSA_Audio_RegisterSourceStreamFactory", "URSA_Project_CreateOptions", "URSA_IsDiscTypeRewriteable",
    "URSA_GetDiscTypeCategory", "URSA_GetIntFromDiscTypeCategory", "URSA_GetIntFromDiscType",
    "URSA_GetStringFromDiscType", "URSA_IsDiscTypeWriteable", "URSA_IsDiscTypeEraseable", "URSA_GetPrimaryDiscType",
    "URSA_GetMaximumDiscCapacity", "URSA_KBSSpeedToXSpeed", "URSA_CanDiscTypeBeFinalized", "URSA_EnumDiscCapacities",
    "URSA_GetLastError", "URSA_SetLastError", "URSA_GetXMLFromMessageID", "URSA_CreateBuffer",
    "URSA_GetDefaultStatusDevice", "URSA_GetMaximumFileSize", "URSA_ClearDiscCacheByDrive",
    "URSA_CreateFilesystemCopy", "URSA_Project_CreateBuildOptionsFilter", "URSA_Project_CreateOptionsFilterChain",
    "URSA_Project_CreateOptionsFilterProviderAndListener"};
inline constexpr size_t kEngineEntryPointCount = sizeof(kEngineEntryPoints) / sizeof(kEngineEntryPoints[0]);

// The text a program shows when an engine lacks names it needs.
inline constexpr const char* kEngineTooOldText = "Could not load %URSADLL% - maybe old version?";

// Whether an engine whose names `lookup(name)` finds (non-null) can be bound: one of the
// two manager calls, and every other name but the optional CD-audio stream.
template <class Lookup>
bool canBindEngine(Lookup&& lookup) {
    const std::string create = "URSA_CreateManager", createEx = "URSA_CreateManagerEx",
                      optional = "URSA_Audio_CreateCDAudioStream";
    if (!lookup("URSA_CreateManager") && !lookup("URSA_CreateManagerEx"))
        return false;
    for (const char* name : kEngineEntryPoints)
        if (name != create && name != createEx && name != optional && !lookup(name))
            return false;
    return true;
}

} // namespace ursa
