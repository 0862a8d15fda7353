#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CLogManager.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStreamError.h"
#include "tessel/CStringLineTokenizerEnum.h"
#include "tessel/CTextFileLog.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CTextFileWriter.h"
#include "tessel/ITimeManager.h"
#include "tessel/win32/CTimeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace tessel;
using namespace streamtest;

namespace {

using Lines = std::vector<std::string>;

std::string fixture(const std::string& name) {
    return std::string(TESSEL_TEST_DATA) + "/textfiles/" + name;
}

std::string contentOf(CMemoryIOStream* stream) {
    P<IMemoryBlock> block = stream->getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

P<CMemoryIOStream> streamWith(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

Lines linesOf(ITextFileReader& reader) {
    Lines lines;
    while (reader.hasMoreLines())
        lines.push_back(textOf(reader.readLine()));
    return lines;
}

// The sample text of the fixtures.
const Lines kSample = {"Gr\xC3\xBC\xC3\x9F"
                       "e, \xCE\xA9mega \xF0\x9F\x98\x80",
                       "zweite Zeile", "", "dritte"};

// Runs a test body under a time zone and a clock fixed at a Unix time.
class ClockAndZone {
public:
    ClockAndZone(const char* zone, time_t unixTime) {
        if (const char* old = getenv("TZ"))
            m_oldZone = old;
        setenv("TZ", zone, 1);
        tzset();
        P<ITimeManager>& cell = getTimeManager();
        m_saved = cell;
        cell = make<win32::CTimeManager>([unixTime] { return timespec{unixTime, 0}; });
    }
    ~ClockAndZone() {
        getTimeManager() = m_saved;
        if (m_oldZone.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_oldZone.c_str(), 1);
        tzset();
    }

private:
    P<ITimeManager> m_saved;
    std::string m_oldZone;
};

} // namespace

TEST(TextFileTest, LineTokenizer) {
    struct Case {
        const char16_t* text;
        Lines lines;
    };
    const Case cases[] = {
        {u"a\nb", {"a", "b"}}, {u"a\r\nb\r\n", {"a", "b"}}, {u"a\n\nb", {"a", "", "b"}}, {u"", {}}, {u"x", {"x"}},
        {u"\n", {""}},         {u"a\rb\n\n", {"ab", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(String(c.text)));
        P<CStringLineTokenizerEnum> lines = make<CStringLineTokenizerEnum>(String(c.text));
        EXPECT_EQ(lines->countTokens(), int32_t(c.lines.size()));
        Lines got;
        while (lines->hasMoreElements())
            got.push_back(textOf(lines->next()));
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(textOf(lines->next()), "");
        lines->reset();
        EXPECT_EQ(lines->hasMoreElements(), !c.lines.empty());
    }
    P<CStringLineTokenizerEnum> xyz = make<CStringLineTokenizerEnum>(String(u"x\ny\nz"));
    xyz->next();
    EXPECT_EQ(xyz->countTokens(), 3);
}

TEST(TextFileTest, WriterMarks) {
    // On a stream: UTF-8 and no mark.
    P<CMemoryIOStream> plain = make<CMemoryIOStream>();
    make<CTextFileWriter>(plain, false)->write(u"G\u00fc");
    EXPECT_EQ(contentOf(plain), "G\xC3\xBC");

    P<CMemoryIOStream> utf16 = make<CMemoryIOStream>();
    {
        P<CTextFileWriter> writer = make<CTextFileWriter>(utf16, false);
        writer->setBOMType(3);
        writer->write(u"A\u00fc");
        writer->write(u"B");
    }
    EXPECT_EQ(contentOf(utf16), std::string("\xFF\xFE"
                                            "A\x00\xFC\x00"
                                            "B\x00",
                                            8));

    P<CMemoryIOStream> codePage = make<CMemoryIOStream>();
    {
        P<CTextFileWriter> writer = make<CTextFileWriter>(codePage, false);
        writer->setBOMType(0);
        writer->write(u"caf\u00e9 \u20ac");
    }
    EXPECT_EQ(contentOf(codePage), "caf\xE9 \x80");

    P<CMemoryIOStream> refused = make<CMemoryIOStream>();
    {
        P<CTextFileWriter> writer = make<CTextFileWriter>(refused, false);
        writer->setBOMType(5);
        try {
            writer->write(u"x");
            ADD_FAILURE() << "no exception";
        } catch (const CException& error) {
            EXPECT_EQ(textOf(error.getMessage()), "CTextFileWriter::write: BOM Type not supported (5)");
        }
        // The mark counts as written; the text goes out as UTF-32.
        writer->write(u"A");
        // A later kind changes only the encoding.
        writer->setBOMType(1);
        writer->write(u"B");
    }
    EXPECT_EQ(contentOf(refused), std::string("A\0\0\0B", 5));

    // On a file: the UTF-8 mark, also for an empty text.
    TempFolder folder;
    make<CTextFileWriter>(*fileURI(folder.file("empty.txt")), false)->writeLines(u"");
    EXPECT_EQ(readBytes(folder.file("empty.txt")), "\xEF\xBB\xBF");
    writeBytes(folder.file("old.txt"), "something longer than the new content");
    make<CTextFileWriter>(*fileURI(folder.file("old.txt")), true)->write(u"new");
    EXPECT_EQ(readBytes(folder.file("old.txt")), "\xEF\xBB\xBFnew");
}

TEST(TextFileTest, WriteLines) {
    struct Case {
        const char16_t* text;
        const char* written;
    };
    const Case cases[] = {
        {u"a\r\nb", "a\r\nb\r\n"}, {u"a\n", "a\r\n"}, {u"\n", "\r\n"},
        {u"a\rb", "ab\r\n"},       {u"", ""},         {u"a\n\nb\n", "a\r\n\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        P<CMemoryIOStream> stream = make<CMemoryIOStream>();
        make<CTextFileWriter>(stream, false)->writeLines(c.text);
        EXPECT_EQ(contentOf(stream), c.written);
    }
}

TEST(TextFileTest, FilesWeWriteReadBackWithIconv) {
    struct Case {
        int32_t kind;
        const char* iconvEncoding;
        String text;
        std::string utf8; // what iconv makes of the file
    };
    const Case cases[] = {
        // iconv keeps a UTF-8 mark as U+FEFF and drops a UTF-16 one.
        {1, "UTF-8", String(u"Gr\u00fc\u00dfe \U0001F600\nzwei"),
         "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80\r\nzwei\r\n"},
        {3, "UTF-16", String(u"Gr\u00fc\u00dfe \U0001F600\nzwei"),
         "Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80\r\nzwei\r\n"},
        {0, "CP1252", String(u"caf\u00e9 \u20ac\u2013"), "caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x93\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconvEncoding);
        TempFolder folder;
        {
            P<CTextFileWriter> writer = make<CTextFileWriter>(*fileURI(folder.file("ours.txt")), false);
            writer->setBOMType(c.kind);
            writer->writeLines(c.text);
        }
        ASSERT_EQ(runTool({"iconv", "-f", c.iconvEncoding, "-t", "UTF-8", folder.file("ours.txt")},
                          folder.file("decoded.txt")),
                  0);
        writeBytes(folder.file("expected.txt"), c.utf8);
        EXPECT_EQ(runTool({"cmp", folder.file("decoded.txt"), folder.file("expected.txt")}, folder.file("cmp.txt")), 0)
            << readBytes(folder.file("decoded.txt"));
    }
}

TEST(TextFileTest, ReaderRecognisesMarksOfFilesMadeByIconv) {
    struct Case {
        const char* file;
        int32_t assumed;
    };
    // The assumed encoding only matters without a mark; 1 (Latin-1) would spoil any of these.
    const Case cases[] = {
        {"utf8-bom.txt", 1},    {"utf16le-bom.txt", 1}, {"utf16be-bom.txt", 1},
        {"utf32le-bom.txt", 1}, {"utf32be-bom.txt", 1}, {"utf7-bom.txt", 1},
        {"gb18030-bom.txt", 1}, {"utf16le.txt", 3},     {"utf32le.txt", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        P<CTextFileReader> reader = make<CTextFileReader>(*fileURI(fixture(c.file)), c.assumed);
        EXPECT_EQ(reader->getLineCount(), 4);
        EXPECT_EQ(linesOf(*reader), kSample);
    }
}

TEST(TextFileTest, ReaderMarkEdgeCases) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t assumed;
        std::string text;
        int32_t lines;
    };
    const Case cases[] = {
        {"UTF-8 mark alone", "\xEF\xBB\xBF", 2, "", 0},
        {"UTF-16BE A", std::string("\xFE\xFF\x00\x41", 4), 2, "A", 1},
        {"UTF-32LE, not UTF-16 with a zero", std::string("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), 2, "A", 1},
        {"UTF-16LE with an odd byte", std::string("\xFF\xFE\x41\x00\x42", 5), 2, "A", 1},
        {"+/ is text", "+/-3 dB\n", 2, "+/-3 dB\n", 1},
        {"UTF-7 mark sharing bits", "+/v8A6Q-x", 2, "\xC3\xA9x", 1},
        {"Latin-1 keeps 80-FF", "caf\xE9 \x80\xFF", 1, "caf\xC3\xA9 \xC2\x80\xC3\xBF", 1},
        {"code page", "caf\xE9 \x80", 0, "caf\xC3\xA9 \xE2\x82\xAC", 1},
        {"unknown number reads as code page", "\x80", 9, "\xE2\x82\xAC", 1},
        {"UTF-32 values that are no characters", std::string("\xFF\xFE\x00\x00\x00\xD8\x00\x00\x00\x00\x11\x00", 12), 2,
         "\xEF\xBF\xBD\xEF\xBF\xBD", 1},
        {"empty", "", 2, "", 0},
        {"one byte", "x", 2, "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CTextFileReader> reader = make<CTextFileReader>(streamWith(c.bytes), c.assumed);
        EXPECT_EQ(textOf(reader->getText()), c.text);
        EXPECT_EQ(reader->getLineCount(), c.lines);
    }
    P<CTextFileReader> plus = make<CTextFileReader>(*fileURI(fixture("plus-slash.txt")), 2);
    EXPECT_EQ(textOf(plus->readLine()), "+/-3 dB");
    P<CTextFileReader> latin1 = make<CTextFileReader>(*fileURI(fixture("latin1.txt")), 1);
    EXPECT_EQ(textOf(latin1->readLine()), "caf\xC3\xA9 \xC2\x80\xC3\xBF");
    P<CTextFileReader> onlyMark = make<CTextFileReader>(*fileURI(fixture("utf8-bom-only.txt")), 2);
    EXPECT_FALSE(onlyMark->hasMoreLines());
    P<CTextFileReader> letterA = make<CTextFileReader>(*fileURI(fixture("utf16be-A.txt")), 2);
    EXPECT_EQ(textOf(letterA->getText()), "A");
}

TEST(TextFileTest, ReadingLines) {
    P<CTextFileReader> reader = make<CTextFileReader>(streamWith("a\n\nb"), 2);
    EXPECT_EQ(reader->getLineCount(), 3);
    EXPECT_EQ(textOf(reader->readLine()), "a");
    EXPECT_EQ(textOf(reader->readRest()), "\nb");
    EXPECT_FALSE(reader->hasMoreLines());
    EXPECT_EQ(textOf(reader->readRest()), "");
    try {
        reader->readLine();
        ADD_FAILURE() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(textOf(error.getMessage()), "Error readline. No more lines to read");
    }
    EXPECT_EQ(reader->getLineCount(), 3);
    reader->reset();
    EXPECT_EQ(linesOf(*reader), (Lines{"a", "", "b"}));

    P<CTextFileReader> crlf = make<CTextFileReader>(streamWith("a\r\n\r\nb\r\n"), 2);
    EXPECT_EQ(linesOf(*crlf), (Lines{"a", "", "b"}));
    EXPECT_EQ(textOf(crlf->getText()), "a\r\n\r\nb\r\n");
}

TEST(TextFileTest, MissingFilesAndUnservedURIs) {
    TempFolder folder;
    EXPECT_THROW(make<CTextFileReader>(*fileURI(folder.file("missing.txt")), 2), CFileNotFoundError);
    EXPECT_THROW(make<CTextFileWriter>(*make<CURI>(String(u"nowhere://x/y.txt")), false), CFileNotFoundError);
    EXPECT_THROW(make<CTextFileLog>(*make<CURI>(String(u"nowhere://x/y.log")), false), CFileNotFoundError);
}

TEST(TextFileTest, LogLinesWithTheLocalTimeOfDay) {
    // 2023-11-14 22:13:20 UTC.
    struct Case {
        const char* zone;
        const char* time;
    };
    const Case cases[] = {{"UTC", "22:13:20"}, {"Asia/Kolkata", "03:43:20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ClockAndZone clock(c.zone, 1700000000);
        TempFolder folder;
        {
            P<CTextFileLog> log = make<CTextFileLog>(*fileURI(folder.file("app.log")), true);
            log->info(u"core", u"gr\u00fc\u00df dich");
            // An explicit time: 2000-01-01 00:00:05 UTC in milliseconds since 1900.
            log->log(2, u"core", u"then", (2208988800LL + 946684805LL) * 1000);
        }
        std::string expectedThen = std::string(c.zone) == "UTC" ? "00:00:05" : "05:30:05";
        EXPECT_EQ(readBytes(folder.file("app.log")), std::string(c.time) + " [INFO] core: gr\xC3\xBC\xC3\x9F dich\r\n" +
                                                         expectedThen + " [WARNING] core: then\r\n");
    }
}

TEST(TextFileTest, LogLevelsAndPlaceholders) {
    ClockAndZone clock("UTC", 0);
    TempFolder folder;
    std::string path = folder.file("app.log");
    writeBytes(path, "an old log");
    P<CTextFileLog> log = make<CTextFileLog>(*fileURI(path), true);
    // Each log object starts an empty file.
    EXPECT_EQ(readBytes(path), "");
    EXPECT_EQ(log->getLevel(), 1);
    log->debug(u"c", u"ignored");
    log->setLevel(0);
    log->debug(u"c", u"written");
    log->log(9, u"c", u"nine", -1);
    log->error(u"c", CError(u"failed"));
    log->log(1, String(), u"no component", -1);
    log->setFormat(u"ignored", u"%LOG% %COMPONENT%");
    log->log(1, u"x%LOG%y", u"m%COMPONENT%n", -1);
    EXPECT_EQ(readBytes(path), "00:00:00 [DEBUG] c: written\r\n"
                               "00:00:00 [UNKNOWN] c: nine\r\n"
                               "00:00:00 [ERROR] c: failed\r\n"
                               "00:00:00 [INFO] : no component\r\n"
                               "m%COMPONENT%n xm%COMPONENT%ny\r\n");
}

TEST(TextFileTest, ALogBehindTheLogManager) {
    ClockAndZone clock("UTC", 3600);
    TempFolder folder;
    P<CLogManager> manager = make<CLogManager>();
    {
        P<CTextFileLog> log = make<CTextFileLog>(*fileURI(folder.file("a.log")), false);
        manager->addLog(u"burner", log);
    }
    manager->warning(u"burner", u"buffer low");
    manager->info(u"other", u"not for this file");
    manager = nullptr;
    EXPECT_EQ(readBytes(folder.file("a.log")), "01:00:00 [WARNING] burner: buffer low\r\n");
}
