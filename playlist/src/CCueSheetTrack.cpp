#include "playlist/cuesheet/CCueSheetTrack.h"

#include "playlist/cuesheet/CCueSheet.h"
#include "textSupport.h"

#include "tessel/IString.h"

namespace playlist::cuesheet {

using tessel::P;
using tessel::String;

namespace {

std::u16string twoDigits(int32_t n) {
    std::u16string text = detail::decimal(n);
    return n >= 0 && n < 10 ? u"0" + text : text;
}

void writeLine(tessel::ITextFileWriter& writer, const std::u16string& line) {
    writer.write(detail::stringOf(line + u"\r\n"));
}

std::u16string quoted(const String& text) {
    return u"\"" + detail::wideOf(detail::oneLine(text)) + u"\"";
}

} // namespace

CCueSheetTrack::CCueSheetTrack()
    : m_indexes{String(u""), String(u"")}, m_title(u""), m_album(u""), m_performer(u""), m_genre(u""),
      m_date(u""), m_songwriter(u"") {}

bool CCueSheetTrack::hasPregap() {
    return !m_indexes[0]->isEmpty();
}

int32_t CCueSheetTrack::getIndexCount() {
    return int32_t(m_indexes.size());
}

String CCueSheetTrack::getIndex(int32_t n) {
    return n >= 0 && size_t(n) < m_indexes.size() ? m_indexes[size_t(n)] : String(u"");
}

void CCueSheetTrack::setIndex(int32_t n, const String& time) {
    if (n < 0)
        return;
    if (size_t(n) >= m_indexes.size())
        m_indexes.resize(size_t(n) + 1, String(u""));
    m_indexes[size_t(n)] = time->isNull() ? String(u"") : time;
}

double CCueSheetTrack::getIndexSeconds(int32_t n) {
    if (n < 0 || size_t(n) >= m_indexes.size())
        return -1;
    return cueTimeToSeconds(m_indexes[size_t(n)]);
}

void CCueSheetTrack::setIndexSeconds(int32_t n, double seconds) {
    if (n >= 0)
        setIndex(n, secondsToCueTime(seconds));
}

double CCueSheetTrack::getStartSeconds() {
    return hasPregap() ? getIndexSeconds(0) : getIndexSeconds(1);
}

void CCueSheetTrack::setStartSeconds(double seconds) {
    setIndexSeconds(1, seconds);
}

String CCueSheetTrack::getTitle() {
    return m_title;
}

void CCueSheetTrack::setTitle(const String& title) {
    m_title = title;
}

String CCueSheetTrack::getAlbum() {
    return m_album;
}

void CCueSheetTrack::setAlbum(const String& album) {
    m_album = album;
}

String CCueSheetTrack::getPerformer() {
    return m_performer;
}

void CCueSheetTrack::setPerformer(const String& performer) {
    m_performer = performer;
}

String CCueSheetTrack::getGenre() {
    return m_genre;
}

void CCueSheetTrack::setGenre(const String& genre) {
    m_genre = genre;
}

String CCueSheetTrack::getDate() {
    return m_date;
}

void CCueSheetTrack::setDate(const String& date) {
    m_date = date;
}

String CCueSheetTrack::getSongwriter() {
    return m_songwriter;
}

void CCueSheetTrack::setSongwriter(const String& songwriter) {
    m_songwriter = songwriter;
}

P<ICueSheetTrack> CCueSheetTrack::clone(bool withIndexes) {
    P<CCueSheetTrack> copy = tessel::make<CCueSheetTrack>();
    copy->m_album = m_album;
    copy->m_performer = m_performer;
    copy->m_title = m_title;
    copy->m_genre = m_genre;
    copy->m_date = m_date;
    copy->m_songwriter = m_songwriter;
    if (withIndexes) {
        for (size_t n = 0; n < m_indexes.size(); ++n)
            copy->setIndex(int32_t(n), m_indexes[n]);
    }
    return copy;
}

bool CCueSheetTrack::write(tessel::ITextFileWriter& writer, int32_t number, bool withCredits) {
    if (detail::isNullOrEmpty(m_title) || getIndex(1)->isEmpty())
        return false;
    writeLine(writer, u"  TRACK " + twoDigits(number) + u" AUDIO");
    writeLine(writer, u"    TITLE " + quoted(m_title));
    if (withCredits && !detail::isNullOrEmpty(m_performer))
        writeLine(writer, u"    PERFORMER " + quoted(m_performer));
    if (withCredits && !detail::isNullOrEmpty(m_songwriter))
        writeLine(writer, u"    SONGWRITER " + quoted(m_songwriter));
    if (hasPregap())
        writeLine(writer, u"    INDEX 00 " + detail::wideOf(detail::oneLine(m_indexes[0])));
    writeLine(writer, u"    INDEX 01 " + detail::wideOf(detail::oneLine(m_indexes[1])));
    for (size_t n = 2; n < m_indexes.size(); ++n)
        writeLine(writer, u"    INDEX " + twoDigits(int32_t(n)) + u" " + detail::wideOf(detail::oneLine(m_indexes[n])));
    return true;
}

P<ICueSheetTrack> createCueSheetTrack() {
    return tessel::make<CCueSheetTrack>();
}

P<ICueSheetTrack> createCueSheetTrackForAlbum(const String& album, const String& performer) {
    P<ICueSheetTrack> track = tessel::make<CCueSheetTrack>();
    track->setAlbum(album);
    track->setPerformer(performer);
    return track;
}

} // namespace playlist::cuesheet
