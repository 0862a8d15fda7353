#include "../FuzzTarget.h"
#include "PlaylistHarnessSupport.h"

#include "playlist/cuesheet/CCueSheet.h"

// A CUE sheet: the first byte chooses whether indexes split tracks; the sheet is written
// again, then read as a playlist and written again.
TAVISTREL_FUZZ_TARGET(cuesheet) {
    if (size < 1)
        return;
    try {
        const size_t length = size - 1 > fuzz::kMaxInput ? fuzz::kMaxInput : size - 1;
        const std::string path = fuzz::writeScratchFile("sheet.cue", data + 1, length);
        tessel::P<playlist::cuesheet::CCueSheet> sheet =
            tessel::make<playlist::cuesheet::CCueSheet>(fuzz::fileURI(path).get(), (data[0] & 1) != 0);
        sheet->save(fuzz::fileURI(fuzz::scratchFolder() + "/copy.cue").get(), (data[0] & 2) != 0);
    } catch (const tessel::CException&) {
    }
    fuzz::loadPlaylist("list.cue", data + 1, size - 1);
}
