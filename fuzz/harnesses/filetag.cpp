#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "filetag/CFileTagFactory.h"
#include "filetag/ICoverArt.h"
#include "filetag/ICoverArtFileTag.h"
#include "filetag/IFileTag.h"

#include "tessel/CException.h"
#include "tessel/cast.h"

#include <string>

using namespace tessel;

// An audio file's tags read as the music lists show them; the first byte picks the file
// kind. WAV files are saved again too: their INFO list is our own reader and writer.
TAVISTREL_FUZZ_TARGET(filetag) {
    static const char* const kNames[] = {"a.wav", "a.mp3", "a.flac", "a.ogg", "a.opus",
                                         "a.wma", "a.m4a", "a.ape"};
    if (size < 1)
        return;
    const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    const std::string path = fuzz::writeScratchFile(name, data + 1, size - 1);
    try {
        P<filetag::IFileTag> tag = filetag::getFileTagFactory()->create(*fuzz::fileURI(path));
        if (!tag)
            return;
        tag->getTitle();
        tag->getArtist();
        tag->getAlbum();
        tag->getAlbumArtist();
        tag->getTrackNumber();
        tag->getYear();
        tag->getGenre();
        tag->getComment();
        if (P<filetag::ICoverArtFileTag> covers = queryCast<filetag::ICoverArtFileTag>(tag)) {
            for (int i = 0; i < covers->getCoverArtCount() && i < 16; ++i)
                covers->getCoverArt(i);
        }
        if (data[0] % 8 == 0) {
            tag->setTitle(String(u"Title"));
            tag->save();
        }
        tag->close();
    } catch (const CException&) {
    }
}
