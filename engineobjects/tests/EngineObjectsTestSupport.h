#pragma once

#include "UrsaTestSupport.h"

#include "engineobjects/CV2PFS.h"
#include "engineobjects/engineSupport.h"
#include "tessel/CObject.h"
#include "tessel/IDynamicLibrary.h"
#include "tessel/stringConv.h"
#include "tessel/IDynamicLibraryLoader.h"
#include "ursa/IPopulateDirectory.h"
#include "ursa/ursa.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace eo_test {

using ursa::CPtr;

// The real engine, loaded once from beside the test program.
inline tessel::P<tessel::IDynamicLibrary> realEngine() {
    static tessel::P<tessel::IDynamicLibrary> engine =
        tessel::getDynamicLibraryLoader()->loadLibrary(tessel::fromUTF8(ursa_test::enginePath().c_str()));
    return engine;
}

// Binds the real engine as the one every engine object uses.
inline void bindRealEngine() {
    ASSERT_TRUE(realEngine() && realEngine()->isLoaded());
    CPtr<CV2PFS> fs(createV2PFileSystem(realEngine().get()));
    ASSERT_TRUE(fs);
}

// A module of our own: named entry points answer with the test's functions, the others
// with the real engine's.
class CFakeModule : public tessel::CObject, public virtual tessel::IDynamicLibrary {
public:
    std::map<std::string, void*> overrides;
    void* getFunction(const tessel::String& name) override {
        const tessel::String utf8 = tessel::toUTF8(name);
        const std::string text(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
        const auto found = overrides.find(text);
        return found != overrides.end() ? found->second : realEngine()->getFunction(name);
    }
    bool isLoaded() override { return true; }
};

inline CPtr<ursa::IManager> manager() {
    return CPtr<ursa::IManager>(GetEngineManager());
}

inline CPtr<ursa::IString> str(const std::string& text) {
    return CPtr<ursa::IString>(manager()->CreateString(text.c_str(), -1));
}

inline std::string text(ursa::IString* value) {
    return value ? std::string(value->GetText()) : std::string("<null>");
}

inline CPtr<ursa::IDataProject> newProject() {
    auto create = reinterpret_cast<URSA_Project_CreateDataProject_t>(
        realEngine()->getFunction("URSA_Project_CreateDataProject"));
    CPtr<ursa::IDataProject> project;
    create(89, project.out());
    return project;
}

// A volume bound to a new engine data project.
inline CPtr<CV2PVolume> newVolume(ursa::IInterface* readStreamCreator = nullptr) {
    CPtr<CV2PVolume> volume(createV2PVolume(readStreamCreator));
    CPtr<ursa::IDataProject> project = newProject();
    volume->SetProject(project.get());
    return volume;
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Every node below a directory: relative path -> size; folders end in "/".
inline void listTree(ursa::IDirectory* directory, const std::string& prefix, std::map<std::string, int64_t>& out) {
    directory->Load(3);
    CPtr<ursa::IEnum> children(directory->Enumerate(3));
    while (children->HasMore()) {
        CPtr<ursa::INode> child(static_cast<ursa::INode*>(children->Next(16)));
        CPtr<ursa::IString> name(child->GetName());
        CPtr<ursa::IDirectory> sub = child.query<ursa::IDirectory>(15);
        if (sub) {
            out[prefix + text(name.get()) + "/"] = -1;
            listTree(sub.get(), prefix + text(name.get()) + "/", out);
        } else {
            out[prefix + text(name.get())] = child->GetSize();
        }
    }
}

// The child of a directory of that name, as `ursa::INode`.
inline CPtr<ursa::INode> childNamed(ursa::IDirectory* directory, const std::string& name) {
    CPtr<ursa::IEnum> children(directory->Enumerate(3));
    while (children->HasMore()) {
        CPtr<ursa::INode> child(static_cast<ursa::INode*>(children->Next(16)));
        CPtr<ursa::IString> childName(child->GetName());
        if (text(childName.get()) == name)
            return child;
    }
    return {};
}

} // namespace eo_test
