#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "kilnsrc/CKilnApp.h"
#include "kilnsrc/CSkinManager.h"
#include "kilnsrc/CSkinManagerException.h"
#include "kilnsrc/CUserSkinTemplate.h"

#include <cstdlib>
#include <filesystem>

// A skin folder's description as a skin package or a damaged disk left it: read by the
// skin reader (menu styles, colours, animations) and as a user-skin template.
TAVISTREL_FUZZ_TARGET(kilnsrc_skinxml) {
    // 1 x 1 red PNG, so that the reader gets past the thumbnail to the rest of the file.
    static const uint8_t thumbnail[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x03, 0x00, 0x00, 0x00, 0x25, 0xdb, 0x56, 0xca, 0x00,
        0x00, 0x00, 0x03, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x19, 0xe2, 0x09, 0x37, 0x00, 0x00, 0x00,
        0x0a, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0xe2, 0x21,
        0xbc, 0x33, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    static kiln::CKilnApp* app = [] {
        // The same private registry folder as the registry harness uses.
        const std::string config = fuzz::scratchFolder() + "/config";
        std::filesystem::create_directories(config + "/velmora");
        std::filesystem::create_directories(fuzz::scratchFolder() + "/skin");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        fuzz::writeScratchFile("skin/thumbnail.png", thumbnail, sizeof(thumbnail));
        return new kiln::CKilnApp();
    }();
    const std::string path =
        fuzz::writeScratchFile("skin/skin.xml", data, size > fuzz::kMaxInput ? fuzz::kMaxInput : size);
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    try {
        kiln::CSkinManager manager;
        manager.LoadSkinInfo(kiln::ToCString(folder), true);
    } catch (const kiln::CSkinManagerException&) {
    }
    try {
        tessel::P<kiln::CUserSkinTemplate> skinTemplate =
            tessel::make<kiln::CUserSkinTemplate>(kiln::ToCString(folder), u"skin.xml");
        skinTemplate->Read();
        skinTemplate->GetEntry(skinTemplate->GetCount());
    } catch (const kiln::CSkinManagerException&) {
    }
    app->GetReport().Clear();
}
