#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "vlm_inet2/vlm_inet2.h"

#include <string>

// The link table of the in-app message stand-in, read from the program's folder. The
// stand-in answers every damage with an empty URL; it throws nothing.
TAVISTREL_FUZZ_TARGET(vlm_inet2_links) {
    const std::string path = fuzz::writeScratchFile("vlm_inet_links.json", data, size);
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::u16string wide(folder.begin(), folder.end());
    vinet_SetBaseFolder(wide.c_str());
    for (const char16_t* target : {u"tutorials", u"home", u"targets", u""}) {
        char* url = vinet_MakeLinkTargetURL(target, u"P{1}", u"1.0", u"{link}", u"de-DE", u"{extra}");
        vinet_FreeString(url);
    }
}
