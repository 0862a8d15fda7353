#include "engineobjects/CV2PFS.h"

#include "engineBinding.h"
#include "engineobjects/CV2PROVolume.h"
#include "tessel/IDynamicLibrary.h"
#include "tessel/P.h"
#include "ursa/ids.h"

using ursa::CPtr;

namespace {

// Held so that the engine stays loaded while its objects live.
tessel::P<tessel::IDynamicLibrary> g_engineModule;
SEngineEntryPoints g_entryPoints;

// The read-only volume when it found a file system, else null.
ursa::IISOVolume* volumeWithRoot(CV2PROVolume* volume) {
    CPtr<ursa::IDirectory> root(volume->GetRootDirectory());
    if (root)
        return volume;
    volume->Release();
    return nullptr;
}

} // namespace

void bindEngine(tessel::IDynamicLibrary* module) {
    if (!module || module == g_engineModule.get())
        return;
    g_engineModule = module;
    g_entryPoints.getMan = reinterpret_cast<URSA_GetMan_t>(module->getFunction("URSA_GetMan"));
    g_entryPoints.getCreatorFactory = reinterpret_cast<URSA_Project_GetGlobalDiscImageCreatorFactory_t>(
        module->getFunction("URSA_Project_GetGlobalDiscImageCreatorFactory"));
    g_entryPoints.createDataProject =
        reinterpret_cast<URSA_Project_CreateDataProject_t>(module->getFunction("URSA_Project_CreateDataProject"));
}

const SEngineEntryPoints& engineEntryPoints() {
    return g_entryPoints;
}

CV2PFS* createV2PFileSystem(tessel::IDynamicLibrary* engineModule) {
    bindEngine(engineModule);
    return new CV2PFS();
}

CV2PVolume* createV2PVolume(ursa::IInterface* readStreamCreator) {
    return new CV2PVolume(readStreamCreator);
}

ursa::IISOVolume* CV2PFS::openImageVolume(ursa::IInterface* source, int32_t) {
    CPtr<ursa::IReadStreamLocator> locator(
        ursa::queryInterface<ursa::IReadStreamLocator>(source, ursa::eIdReadStreamLocator));
    CPtr<ursa::IString> uri(locator ? locator->GetLocator() : nullptr);
    if (!uri)
        return nullptr;
    return volumeWithRoot(new CV2PROVolume(uri->GetText(), 0, 2048));
}

ursa::IISOVolume* CV2PFS::openTrackVolume(ursa::ITrack* track, int32_t) {
    if (!track)
        return nullptr;
    CPtr<ursa::IDisc> disc(track->GetDisc());
    CPtr<ursa::IString> uri(disc ? disc->GetTrackSourceUri(track->GetIndex()) : nullptr);
    if (!uri)
        return nullptr;
    return volumeWithRoot(new CV2PROVolume(uri->GetText(), track->GetStartBlock(), track->GetBlockSize()));
}

ursa::IISOVolume* CV2PFS::openVolumeForTrack(ursa::ITrack* track, ursa::IInterface* source) {
    ursa::IISOVolume* volume = openVolume(source);
    if (volume)
        volume->BindToTrack(track);
    return volume;
}

ursa::IISOVolume* CV2PFS::openVolume(ursa::IInterface* source) {
    const SEngineEntryPoints& entries = engineEntryPoints();
    if (!entries.getCreatorFactory || !entries.createDataProject)
        return nullptr;
    CPtr<ursa::IDiscImageCreatorFactory> factory;
    if (!entries.getCreatorFactory(ursa::eIdDiscImageCreatorFactory, factory.out()) || !factory)
        return nullptr;
    CPtr<ursa::IDataProject> project;
    if (!entries.createDataProject(ursa::eIdDataProject, project.out()) || !project)
        return nullptr;
    CPtr<ursa::IInterface> made(factory->CreateCreator(project.get(), source));
    CPtr<ursa::IDiscImageCreator> creator = made.query<ursa::IDiscImageCreator>(ursa::eIdDiscImageCreator);
    if (!creator)
        return nullptr;
    CPtr<CV2PVolume> volume(new CV2PVolume(nullptr));
    if (!volume->SetImageCreator(creator.get()) || !volume->SetProject(project.get()))
        return nullptr;
    return volume.detach();
}
