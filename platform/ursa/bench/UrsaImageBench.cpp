// Builds an image of a folder through the engine, as a program binds and drives it:
// populate a data project (ISO 9660 level 2, Joliet, Rock Ridge), write it onto the
// image-file recorder, and print the seconds and MB/s.
//   ursa_image_bench ENGINE.so SOURCE-FOLDER IMAGE

#include "ursa/CInterface_Impl.h"
#include "ursa/ursa.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

template <class F>
F symbol(void* engine, const char* name) {
    return reinterpret_cast<F>(dlsym(engine, name));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ENGINE.so SOURCE-FOLDER IMAGE\n", argv[0]);
        return 2;
    }
    void* engine = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!engine) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    using ursa::CPtr;
    CPtr<ursa::IManager> manager(symbol<URSA_GetMan_t>(engine, "URSA_GetMan")());
    auto string = [&](const char* text) { return CPtr<ursa::IString>(manager->CreateString(text, -1)); };
    const auto started = std::chrono::steady_clock::now();
    CPtr<ursa::IDataProject> project;
    symbol<URSA_Project_CreateDataProject_t>(engine, "URSA_Project_CreateDataProject")(53, project.out());
    CPtr<ursa::IDataComponent> data(project->GetDataComponent());
    data->AddKind(string("ISO9660-Level 2").get());
    data->AddKind(string("Joliet").get());
    CPtr<ursa::IProjectFolderNode> root(data->GetRootNode());
    CPtr<ursa::IPopulateDirectory> populator(
        symbol<URSA_CreatePopulateDirectory_t>(engine, "URSA_CreatePopulateDirectory")(manager.get()));
    const std::string pattern = std::string(argv[2]) + "/*.*";
    if (populator->PopulateFromFolder(string(pattern.c_str()).get(), reinterpret_cast<ursa::IDirectory*>(root.get()), 0,
                                      nullptr, nullptr, false) != ursa::ePopulateDone) {
        std::fprintf(stderr, "population failed\n");
        return 1;
    }
    CPtr<ursa::IRecorder> recorder(static_cast<ursa::IRecorder*>(manager->GetRecorder(manager->GetRecorderCount() - 1)));
    recorder->SetImagePath(string(argv[3]).get());
    recorder->SetEmulatedDiscType(14);
    CPtr<ursa::IDiscImageCreatorFactory> factory;
    symbol<URSA_Project_GetGlobalDiscImageCreatorFactory_t>(engine, "URSA_Project_GetGlobalDiscImageCreatorFactory")(
        100, factory.out());
    CPtr<ursa::IInterface> made(factory->CreateCreator(project.get(), nullptr));
    CPtr<ursa::IDiscImageCreator> creator = made.query<ursa::IDiscImageCreator>(78);
    CPtr<ursa::ICreatorSpace>(creator.query<ursa::ICreatorSpace>(170))->AttachRecorder(recorder.get());
    CPtr<ursa::ISessionedDiscImageWriter> writer;
    symbol<URSA_Project_CreateSessionedDiscImageWriter_t>(engine, "URSA_Project_CreateSessionedDiscImageWriter")(
        88, writer.out());
    writer->SetCreator(creator.get());
    writer->SetRecorder(recorder.get(), 1);
    if (!writer->Write(nullptr)) {
        std::fprintf(stderr, "writing failed: %d\n", symbol<URSA_GetLastError_t>(engine, "URSA_GetLastError")());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    struct stat info {};
    stat(argv[3], &info);
    std::printf("%.2f s, %.1f MB/s, %lld bytes\n", seconds, info.st_size / 1e6 / seconds,
                static_cast<long long>(info.st_size));
    return 0;
}
