#include "filetag/CEmptyFileTag.h"

#include "tessel/IString.h"

using namespace tessel;

namespace filetag {

String CEmptyFileTag::getTitle() { return String(u""); }
String CEmptyFileTag::getArtist() { return String(u""); }
String CEmptyFileTag::getAlbum() { return String(u""); }
String CEmptyFileTag::getAlbumArtist() { return String(u""); }
String CEmptyFileTag::getTrackNumber() { return String(u""); }
String CEmptyFileTag::getYear() { return String(u""); }
String CEmptyFileTag::getGenre() { return String(u""); }
String CEmptyFileTag::getComment() { return String(u""); }

} // namespace filetag
