#include "../FuzzSupport.h"
#include "../FuzzTarget.h"
#include "StoreHarnessSupport.h"

#include "tessel/CURI.h"
#include "tessel/win32/CRegistryValueStoreFactory.h"

#include <cstdlib>
#include <filesystem>

using namespace tessel;

// The registry's database file as another program (or a damaged disk) left it.
TAVISTREL_FUZZ_TARGET(registrystore) {
    static const std::string config = [] {
        const std::string folder = fuzz::scratchFolder() + "/config";
        std::filesystem::create_directories(folder + "/velmora");
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        return folder;
    }();
    std::filesystem::remove(config + "/velmora/registry.db-journal");
    fuzz::writeScratchFile("config/velmora/registry.db", data, size);
    try {
        P<win32::CRegistryValueStoreFactory> factory = make<win32::CRegistryValueStoreFactory>();
        for (const char16_t* uri : {u"registry:HKEY_CURRENT_USER", u"registry:HKEY_CURRENT_USER/Software/Velmora"}) {
            if (P<IValueStore> store = factory->createValueStore(*make<CURI>(String(uri)), eValueStoreRead))
                fuzz::readStore(*store);
        }
    } catch (const CException&) {
    }
}
