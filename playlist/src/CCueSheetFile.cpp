#include "playlist/cuesheet/CCueSheetFile.h"

#include "playlist/cuesheet/CCueSheet.h"
#include "playlist/cuesheet/CCueSheetTrack.h"
#include "textSupport.h"

#include "tessel/CException.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

namespace playlist::cuesheet {

using tessel::P;
using tessel::String;

namespace {

void writeLine(tessel::ITextFileWriter& writer, const std::u16string& line) {
    writer.write(detail::stringOf(line + u"\r\n"));
}

void writeIfSet(tessel::ITextFileWriter& writer, const char16_t* prefix, const String& value, bool quote) {
    if (detail::isNullOrEmpty(value))
        return;
    const std::u16string text = detail::wideOf(detail::oneLine(value));
    writeLine(writer, prefix + (quote ? u"\"" + text + u"\"" : text));
}

} // namespace

CCueSheetFile::CCueSheetFile(const tessel::IURI* uri)
    : m_uri(uri ? uri->clone() : nullptr), m_tracks(tessel::make<tessel::CArray>(10)), m_discId(u""),
      m_catalog(u""), m_cdTextFile(u"") {}

void CCueSheetFile::addTrack(ICueSheetTrack* track) {
    if (track)
        m_tracks->add(track);
}

P<ICueSheetTrack> CCueSheetFile::addNewTrack() {
    P<ICueSheetTrack> track = createCueSheetTrack();
    m_tracks->add(track.get());
    return track;
}

void CCueSheetFile::insertTrack(int32_t position, ICueSheetTrack* track) {
    if (position < 0 || !track)
        return;
    m_tracks->insert(position < m_tracks->getSize() ? position : -1, track);
}

int32_t CCueSheetFile::getTrackCount() {
    return m_tracks->getSize();
}

P<ICueSheetTrack> CCueSheetFile::getTrack(int32_t position) {
    if (position < 0 || position >= m_tracks->getSize())
        return nullptr;
    return tessel::queryCast<ICueSheetTrack>(m_tracks->get(position));
}

P<tessel::IURI> CCueSheetFile::getUri() {
    return m_uri;
}

void CCueSheetFile::setUri(const tessel::IURI* uri) {
    m_uri = uri ? uri->clone() : nullptr;
}

String CCueSheetFile::getDiscId() {
    return m_discId;
}

void CCueSheetFile::setDiscId(const String& discId) {
    m_discId = discId;
}

String CCueSheetFile::getCatalog() {
    return m_catalog;
}

void CCueSheetFile::setCatalog(const String& catalog) {
    m_catalog = catalog;
}

String CCueSheetFile::getCdTextFile() {
    return m_cdTextFile;
}

void CCueSheetFile::setCdTextFile(const String& name) {
    m_cdTextFile = name;
}

bool CCueSheetFile::writeHeader(tessel::ITextFileWriter& writer, CCueSheet* sheet) {
    const int32_t count = getTrackCount();
    if (count == 0)
        return false;
    // The value every track of the section has, or the empty text.
    auto shared = [&](String (ICueSheetTrack::*get)()) {
        String first = (getTrack(0).get()->*get)();
        for (int32_t i = 1; i < count; ++i) {
            if (!((getTrack(i).get()->*get)() == first))
                return String(u"");
        }
        return first;
    };
    P<ICueSheetTrack> first = getTrack(0);
    writeIfSet(writer, u"CATALOG ", m_catalog, false);
    writeIfSet(writer, u"CDTEXTFILE ", m_cdTextFile, true);
    writeIfSet(writer, u"REM DISCID ", m_discId, false);
    writeIfSet(writer, u"REM GENRE ", first->getGenre(), false);
    writeIfSet(writer, u"REM DATE ", first->getDate(), false);
    const String performer = sheet ? sheet->getPerformer() : String();
    writeIfSet(writer, u"PERFORMER ",
               detail::isNullOrEmpty(performer) ? shared(&ICueSheetTrack::getPerformer) : performer, true);
    const String title = sheet ? sheet->getTitle() : String();
    writeIfSet(writer, u"TITLE ", detail::isNullOrEmpty(title) ? shared(&ICueSheetTrack::getAlbum) : title, true);
    const String songwriter = sheet ? sheet->getSongwriter() : String();
    writeIfSet(writer, u"SONGWRITER ",
               detail::isNullOrEmpty(songwriter) ? shared(&ICueSheetTrack::getSongwriter) : songwriter, true);
    return true;
}

bool CCueSheetFile::write(tessel::ITextFileWriter& writer, int32_t& trackCounter, const tessel::IURI* baseFolder,
                          bool relativePaths) {
    const int32_t count = getTrackCount();
    if (count == 0)
        return false;
    String path(u"");
    String extension;
    if (m_uri) {
        P<tessel::IURI> uri = m_uri->clone();
        if (baseFolder && relativePaths && !uri->isRelative())
            uri->relativize(*baseFolder);
        path = tessel::getPathes()->toNativePath(*uri, true);
        extension = m_uri->getExtension();
    }
    const char16_t* type = u" WAVE";
    if (!extension->isNull() && extension->endsWithNoCase(u"mp3"))
        type = u" MP3";
    else if (!extension->isNull() && extension->countNoCase(u"aif") > 0)
        type = u" AIFF";
    writeLine(writer, u"FILE \"" + detail::wideOf(detail::oneLine(path)) + u"\"" + type);

    if (trackCounter < 1)
        ++trackCounter;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            ++trackCounter;
        tessel::IBase* object = m_tracks->get(i);
        auto* track = dynamic_cast<CCueSheetTrack*>(object);
        if (!track)
            throw tessel::CCastError(object, typeid(CCueSheetTrack));
        if (!track->write(writer, trackCounter, true))
            return false;
    }
    ++trackCounter;
    return true;
}

P<ICueSheetFile> createCueSheetFile(const tessel::IURI* uri) {
    return tessel::make<CCueSheetFile>(uri);
}

P<ICueSheetFile> createCueSheetFileFromPath(const String& path) {
    P<tessel::IURI> uri = tessel::getPathes()->toURI(path);
    return tessel::make<CCueSheetFile>(uri.get());
}

} // namespace playlist::cuesheet
