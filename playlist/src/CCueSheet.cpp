#include "playlist/cuesheet/CCueSheet.h"

#include "playlist/cuesheet/CCueSheetFile.h"
#include "playlist/cuesheet/CCueSheetTrack.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"

#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CTextFileWriter.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <array>
#include <cmath>
#include <string>

namespace playlist::cuesheet {

using tessel::P;
using tessel::String;

namespace {

const char16_t* const kKeywords[] = {u"FILE",  u"TRACK",   u"INDEX", u"DISCID", u"CATALOG",
                                     u"CDTEXTFILE", u"TITLE", u"COMMENT", u"DATE", u"FLAGS",
                                     u"GENRE", u"ISRC",    u"PERFORMER", u"SONGWRITER"};

std::u16string stripQuotes(const std::u16string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == u'"' || text[begin] == u'\''))
        ++begin;
    while (end > begin && (text[end - 1] == u'"' || text[end - 1] == u'\''))
        --end;
    return text.substr(begin, end - begin);
}

// Splits at the first space into a word and the rest trimmed of spaces; false without one.
bool splitWord(const std::u16string& text, std::u16string& word, std::u16string& rest) {
    const size_t space = text.find(u' ');
    if (space == std::u16string::npos)
        return false;
    word = text.substr(0, space);
    rest = detail::trimmed(text.substr(space + 1));
    return true;
}

String nextLine(tessel::ITextFileReader& reader) {
    return reader.hasMoreLines() ? detail::stringOf(detail::trimmed(detail::wideOf(reader.readLine()))) : String(u"");
}

bool containsNoCase(const String& text, const char16_t* part) {
    return text->countNoCase(part) > 0;
}

std::u16string twoDigits(int64_t n) {
    std::u16string text = detail::decimal(n);
    return n < 10 ? u"0" + text : text;
}

} // namespace

double cueTimeToSeconds(const String& time) {
    if (detail::isNullOrEmpty(time))
        return -1;
    const std::u16string text = detail::wideOf(time);
    std::array<std::u16string, 3> parts;
    size_t count = 0;
    size_t at = 0;
    while (true) {
        const size_t colon = text.find(u':', at);
        if (count == parts.size())
            return -1;
        parts[count++] = text.substr(at, colon == std::u16string::npos ? std::u16string::npos : colon - at);
        if (colon == std::u16string::npos)
            break;
        at = colon + 1;
    }
    if (count != 3)
        return -1;
    auto number = [](const std::u16string& part) { return tessel::parseIntOrDefault(detail::stringOf(part), 0); };
    return number(parts[0]) * 60.0 + number(parts[1]) + number(parts[2]) / 75.0;
}

String secondsToCueTime(double seconds) {
    if (!(seconds >= 0))
        return String(u"");
    // Whole frames first, so that a value just below a second never gives frame 75.
    const int64_t frames = detail::roundToInt64(seconds * 75);
    const int64_t minutes = frames / (75 * 60);
    const int64_t rest = frames - minutes * 75 * 60;
    return detail::stringOf(twoDigits(minutes) + u":" + twoDigits(rest / 75) + u":" + twoDigits(rest % 75));
}

CCueSheet::CCueSheet() : m_title(u""), m_performer(u""), m_songwriter(u""), m_files(tessel::make<tessel::CArray>(10)) {}

CCueSheet::CCueSheet(const tessel::IURI* source, bool splitIndexes) : CCueSheet() {
    load(source, splitIndexes);
}

ECueLineKind CCueSheet::classifyLine(const String& line, String& value) {
    const std::u16string text = detail::trimmed(detail::wideOf(line));
    std::u16string keyword;
    std::u16string rest;
    value = String(u"");
    if (text.empty() || !splitWord(text, keyword, rest))
        return eCueOther;
    if (keyword == u"REM") {
        std::u16string remark = rest;
        if (!splitWord(remark, keyword, rest)) {
            keyword = remark;
            rest.clear();
        }
    }
    value = detail::stringOf(stripQuotes(rest));
    for (size_t kind = 0; kind < std::size(kKeywords); ++kind) {
        if (keyword == kKeywords[kind])
            return ECueLineKind(kind);
    }
    return eCueOther;
}

void CCueSheet::warn(const char16_t* message, const String& line) {
    // The message's two fields take the line and the sheet's URI.
    const std::u16string format = message;
    const size_t first = format.find(u"%s");
    const size_t second = format.find(u"%s", first + 2);
    const std::u16string uri = m_uri ? detail::wideOf(m_uri->toString()) : std::u16string();
    const std::u16string text = format.substr(0, first) + detail::wideOf(line) +
                                format.substr(first + 2, second - first - 2) + uri + format.substr(second + 2);
    tessel::getLogManager()->warning(u"CCueSheet", detail::stringOf(text));
}

void CCueSheet::load(const tessel::IURI* source, bool splitIndexes) {
    if (!source)
        throw tessel::CInvalidArgError(u"source", u"CCueSheet::load", this);
    m_uri = source->clone();
    P<tessel::IURI> folder = m_uri->getParent();
    P<tessel::CTextFileReader> reader = tessel::make<tessel::CTextFileReader>(*m_uri, tessel::eTextCodePage);

    std::array<String, eCueOther + 1> remembered;
    remembered.fill(String(u""));
    if (!reader->hasMoreLines())
        return;
    String line = nextLine(*reader);
    while (true) {
        String value;
        const ECueLineKind kind = classifyLine(line, value);
        switch (kind) {
        case eCueDiscId:
        case eCueCatalog:
        case eCueCdTextFile:
        case eCueComment:
        case eCueDate:
        case eCueGenre:
            remembered[kind] = value;
            break;
        case eCueTitle:
            m_title = value;
            remembered[kind] = value;
            break;
        case eCuePerformer:
            m_performer = value;
            remembered[kind] = value;
            break;
        case eCueSongwriter:
            m_songwriter = value;
            remembered[kind] = value;
            break;
        case eCueFile: {
            std::u16string name = detail::wideOf(value);
            const size_t space = name.rfind(u' ');
            if (space != std::u16string::npos)
                name = name.substr(0, space);
            name = stripQuotes(detail::trimmed(name));
            P<tessel::IURI> uri = resolveEntryLocation(detail::stringOf(name), folder);
            P<ICueSheetFile> file = createCueSheetFile(uri);
            file->setDiscId(remembered[eCueDiscId]);
            file->setCatalog(remembered[eCueCatalog]);
            file->setCdTextFile(remembered[eCueCdTextFile]);
            P<ICueSheetTrack> pattern = createCueSheetTrackForAlbum(remembered[eCueTitle], remembered[eCuePerformer]);
            pattern->setGenre(remembered[eCueGenre]);
            pattern->setDate(remembered[eCueDate]);
            pattern->setSongwriter(remembered[eCueSongwriter]);
            line = parseFileSection(*reader, *file, *pattern, splitIndexes);
            addFile(file);
            continue;
        }
        default:
            break;
        }
        if (!reader->hasMoreLines())
            break;
        line = nextLine(*reader);
    }
}

String CCueSheet::parseFileSection(tessel::ITextFileReader& reader, ICueSheetFile& file, ICueSheetTrack& pattern,
                                   bool splitIndexes) {
    P<ICueSheetTrack> current;
    String line = nextLine(reader);
    bool pending = true;
    while (true) {
        if (!pending) {
            if (!reader.hasMoreLines())
                return String(u"");
            line = nextLine(reader);
        }
        pending = false;
        String value;
        const ECueLineKind kind = classifyLine(line, value);
        if (kind == eCueFile)
            return line;
        if (kind == eCueTrack) {
            if (containsNoCase(value, u"AUDIO")) {
                current = pattern.clone(false);
                file.addTrack(current);
            }
            continue;
        }
        if (!current) {
            warn(u"Unexpected tag in line: %s, file: %s", line);
            return line;
        }
        switch (kind) {
        case eCueIndex: {
            std::u16string number;
            std::u16string time;
            if (!splitWord(detail::wideOf(value), number, time)) {
                warn(u"Unexpected Index format in line: %s, file: %s", line);
                break;
            }
            const int32_t n = tessel::parseIntOrDefault(detail::stringOf(number), -1);
            if (n < 0 || n > 99) {
                warn(u"Invalid track index in line: %s, file: %s", line);
                break;
            }
            if (splitIndexes && n > 1) {
                P<ICueSheetTrack> part = current->clone(false);
                part->setIndex(1, detail::stringOf(time));
                file.addTrack(part);
                if (!reader.hasMoreLines())
                    return String(u"");
                line = nextLine(reader);
                const std::u16string remark = detail::wideOf(line);
                if (remark.size() >= 4 && line->startsWithNoCase(u"REM ")) {
                    std::u16string title = detail::wideOf(current->getTitle());
                    part->setTitle(detail::stringOf(title + u" - " + remark.substr(4)));
                } else {
                    pending = true;
                }
            } else {
                current->setIndex(n, detail::stringOf(time));
            }
            break;
        }
        case eCueDiscId:
            file.setDiscId(value);
            break;
        case eCueCatalog:
            file.setCatalog(value);
            break;
        case eCueCdTextFile:
            file.setCdTextFile(value);
            break;
        case eCueTitle:
            current->setTitle(value);
            break;
        case eCueDate:
            current->setDate(value);
            break;
        case eCueGenre:
            current->setGenre(value);
            break;
        case eCuePerformer:
            current->setPerformer(value);
            break;
        case eCueSongwriter:
            current->setSongwriter(value);
            break;
        default:
            break;
        }
    }
}

bool CCueSheet::save(const tessel::IURI* target, bool relativePaths) {
    if (!target || getFileCount() == 0)
        return false;
    // Written to memory first: the target is replaced only by a complete sheet.
    P<tessel::CMemoryIOStream> buffer = tessel::make<tessel::CMemoryIOStream>();
    bool complete = true;
    {
        P<tessel::CTextFileWriter> writer = tessel::make<tessel::CTextFileWriter>(buffer.get(), false);
        writer->setBOMType(tessel::eBOMUTF8);
        auto sectionAt = [&](int32_t i) {
            tessel::IBase* object = m_files->get(i);
            auto* section = dynamic_cast<CCueSheetFile*>(object);
            if (!section)
                throw tessel::CCastError(object, typeid(CCueSheetFile));
            return section;
        };
        sectionAt(0)->writeHeader(*writer, this);
        P<tessel::IURI> folder = target->getParent();
        int32_t counter = 0;
        for (int32_t i = 0; i < getFileCount() && complete; ++i)
            complete = sectionAt(i)->write(*writer, counter, folder, relativePaths);
        writer->flush();
    }
    if (!complete)
        return false;
    P<tessel::IMemoryBlock> block = buffer->getMemoryBlock();
    const int64_t size = buffer->getSize();
    detail::writeWholeBytes(*target, std::string(reinterpret_cast<const char*>(block->getData()), size_t(size)));
    m_uri = target->clone();
    return true;
}

void CCueSheet::addFile(ICueSheetFile* file) {
    if (file)
        m_files->add(file);
}

P<ICueSheetFile> CCueSheet::getFile(int32_t position) {
    if (position < 0 || position >= m_files->getSize())
        return nullptr;
    return tessel::queryCast<ICueSheetFile>(m_files->get(position));
}

int32_t CCueSheet::getFileCount() {
    return m_files->getSize();
}

P<tessel::IURI> CCueSheet::getUri() {
    return m_uri;
}

String CCueSheet::getTitle() {
    return m_title;
}

void CCueSheet::setTitle(const String& title) {
    m_title = title;
}

String CCueSheet::getPerformer() {
    return m_performer;
}

void CCueSheet::setPerformer(const String& performer) {
    m_performer = performer;
}

String CCueSheet::getSongwriter() {
    return m_songwriter;
}

void CCueSheet::setSongwriter(const String& songwriter) {
    m_songwriter = songwriter;
}

} // namespace playlist::cuesheet
