#include "ZipTestSupport.h"

#include "tessel/CDateTime.h"
#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStringInStream.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IStreamManager.h"
#include "tessel/archive/CArchiveException.h"
#include "tessel/archive/IArchiveFileSystem.h"
#include "tessel/archive/IArchiveInStream.h"
#include "tessel/archive/CArchiveFileObject.h"
#include "tessel/archive/zip/CZipFileObjectCursor.h"
#include "tessel/archive/zip/CZipReader.h"
#include "tessel/archive/zip/CZipStreamFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::archive;
using namespace tessel::archive::zip;

namespace {

P<CZipReader> readerFor(const char* fixture) {
    P<CZipReader> reader = make<CZipReader>();
    reader->loadURI(*uriOfPath(zipFixture(fixture)));
    return reader;
}

P<IURI> entryURI(const char* text) {
    return make<CURI>(fromUTF8(text));
}

std::string readAll(IInStream* stream, int32_t piece) {
    std::string out;
    std::vector<char> buffer(static_cast<size_t>(piece));
    for (int32_t got; (got = stream->read(buffer.data(), piece)) > 0;)
        out.append(buffer.data(), static_cast<size_t>(got));
    return out;
}

std::string archiveMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const CArchiveException& failure) {
        EXPECT_EQ(textOf(failure.getId()), "tessel.archive.zip.exception");
        return textOf(failure.getMessage());
    }
    return "(nothing thrown)";
}

} // namespace

TEST(ZipReader, EntryURIsNameTheArchive) {
    P<CZipReader> reader = readerFor("basic.zip");
    const std::string archive = textOf(reader->getURI()->toString());
    EXPECT_EQ(archive.rfind("file:///", 0), 0u);
    ASSERT_EQ(reader->getCount(), 3);
    std::vector<std::string> paths;
    while (reader->hasMoreElements()) {
        P<IBase> item = reader->next();
        auto* entry = dynamic_cast<CZipFileObject*>(item.get());
        ASSERT_NE(entry, nullptr);
        const std::string text = textOf(entry->getURI()->toString());
        EXPECT_NE(text.find("?offset="), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - archive.size() - 1), "#" + archive);
        paths.push_back(textOf(entry->getURI()->getPath()));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/a.txt", "/d/", "/d/b.txt"}));
    EXPECT_THROW(reader->next(), CEndOfEnumError);
    reader->reset();
    EXPECT_TRUE(reader->hasMoreElements());
    EXPECT_EQ(textOf(reader->getMimeType().toString()), "application/zip");

    P<IArchiveFileSystem> fileSystem = reader->getFileSystem();
    P<IFileObject> b = fileSystem->getFileObject(*entryURI("zipfile:/d/b.txt?offset=999999#file:///elsewhere.zip"));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(textOf(b->getName()), "b.txt");
    EXPECT_EQ(b->getSize(), 24);
    EXPECT_EQ(b->getType(), 0);
    EXPECT_EQ(fileSystem->getFileObject(*entryURI("zipfile:/b.txt")).get(), nullptr);
    EXPECT_TRUE(fileSystem->isURISupported(*entryURI("zipfile:/a.txt")));
    EXPECT_FALSE(fileSystem->isURISupported(*entryURI("file:///a.txt")));
}

TEST(ZipReader, FoldersListTheirOwnChildren) {
    P<CZipReader> reader = readerFor("basic.zip");
    P<IArchiveFileSystem> fileSystem = reader->getFileSystem();
    P<IFileObject> d = fileSystem->getFileObject(*entryURI("zipfile:/d/"));
    ASSERT_NE(d.get(), nullptr);
    EXPECT_EQ(d->getType(), 1);
    EXPECT_TRUE(d->isFolder());
    EXPECT_EQ(textOf(d->getName()), "d");

    P<IFileObjectCursor> cursor = fileSystem->createFolderCursor(*d->getURI());
    ASSERT_NE(cursor.get(), nullptr);
    std::vector<std::string> names;
    while (cursor->next()) {
        names.push_back(textOf(cursor->getName()));
        EXPECT_EQ(cursor->getChildren().get(), nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt"}));
    EXPECT_FALSE(cursor->next());
    EXPECT_THROW(cursor->getName(), CInvalidObjectStateError);
    EXPECT_EQ(fileSystem->createFolderCursor(*entryURI("zipfile:/nothing/")).get(), nullptr);
    try {
        make<CZipFileObjectCursor>(make<CArchiveFileObject>(*entryURI("file:///x/"), String(u""), 0).get());
        ADD_FAILURE() << "a file URI was taken";
    } catch (const CException& failure) {
        EXPECT_EQ(textOf(failure.getMessage()), "CZipFileObjectCursor: wrong URI 'file:///x/'");
    }
    // A cursor over an archive that cannot be read is empty rather than failing.
    P<IFileObjectCursor> lost =
        make<CZipFileObjectCursor>(make<CArchiveFileObject>(*entryURI("zipfile:/d/#file:///nowhere.zip"),
                                                            String(u""), 0).get());
    EXPECT_FALSE(lost->next());

    std::vector<std::string> roots;
    for (P<IConstEnum> uris = fileSystem->getRootURIs(); uris->hasMoreElements();)
        roots.push_back(textOf(dynamic_cast<IURI*>(uris->next().get())->getPath()));
    EXPECT_EQ(roots, (std::vector<std::string>{"/a.txt", "/d/"}));
}

TEST(ZipReader, ReadsEntriesToTheEnd) {
    P<CZipReader> reader = readerFor("basic.zip");
    for (int32_t piece : {1, 5, 4096}) {
        P<IArchiveInStream> stream = reader->createEntryStream(*entryURI("zipfile:/d/b.txt"));
        ASSERT_NE(stream.get(), nullptr);
        EXPECT_FALSE(stream->isEnd());
        EXPECT_EQ(readAll(stream, piece), "bravo bravo bravo bravo\n");
        EXPECT_TRUE(stream->isEnd());
        EXPECT_EQ(stream->getPosition(), stream->getSize());
        EXPECT_GT(stream->getCompressedSize(), 0);
        EXPECT_NO_THROW(stream->close());
        EXPECT_TRUE(stream->isClosed());
        EXPECT_NO_THROW(stream->close());
        EXPECT_THROW(stream->read(nullptr, 0), CStreamClosedError);
    }
    EXPECT_EQ(reader->createEntryStream(*entryURI("zipfile:/d/")).get(), nullptr);
    EXPECT_EQ(reader->createEntryStream(*entryURI("zipfile:/missing.txt")).get(), nullptr);
}

TEST(ZipReader, ExactReadsAndSkips) {
    P<CZipReader> reader = readerFor("stored.zip");
    {
        P<IArchiveInStream> stream = reader->createEntryStream(*entryURI("zipfile:/digits.txt"));
        stream->skipExactly(95);
        char tail[6] = {};
        stream->readExactly(tail, 5);
        EXPECT_STREQ(tail, "56789");
        EXPECT_TRUE(stream->isEnd());
        EXPECT_THROW(stream->readExactly(tail, 1), CEndOfStreamError);
    }
    {
        P<IArchiveInStream> stream = reader->createEntryStream(*entryURI("zipfile:/digits.txt"));
        EXPECT_EQ(stream->skip(40), 40);
        EXPECT_EQ(stream->getPosition(), 40);
        char buffer[100];
        EXPECT_THROW(stream->readExactly(buffer, 61), CEndOfStreamError);
        EXPECT_THROW(stream->skipExactly(1), CEndOfStreamError);
    }
    P<IArchiveInStream> empty = reader->createEntryStream(*entryURI("zipfile:/empty.txt"));
    char byte;
    EXPECT_EQ(empty->read(&byte, 1), 0);
    EXPECT_TRUE(empty->isEnd());
}

TEST(ZipReader, DosTimesAreLocalTime) {
    ZoneScope zone("Europe/Berlin");
    P<CZipReader> reader = readerFor("dates.zip");
    ASSERT_EQ(reader->getCount(), 1);
    P<CZipFileObject> entry = reader->getEntry(0);
    // Berlin is an hour ahead of UTC in March.
    const int64_t expected = CDateTime(2024, 3, 1, 9, 45, 30, CDateTime::ZONE_UTC).toTimestamp();
    EXPECT_EQ(entry->getModifiedTimeMicros(), expected);
    EXPECT_EQ(entry->getAccessedTimeMicros(), expected);
    EXPECT_EQ(entry->getCreatedTimeMicros(), expected);
    P<CDateTime> utc = CDateTime::fromUTCTime(entry->getModifiedTimeMicros());
    EXPECT_EQ(utc->getMinute(), 45);
    EXPECT_EQ(utc->getSecond(), 30);
}

TEST(ZipReader, DamagedEntryFailsAtItsEndAndAtClose) {
    P<CZipReader> reader = readerFor("badcrc.zip");
    {
        P<IArchiveInStream> stream = reader->createEntryStream(*entryURI("zipfile:/bad.txt"));
        char buffer[64];
        EXPECT_EQ(archiveMessage([&] { stream->read(buffer, 64); }), "Error closing zip stream");
        EXPECT_EQ(archiveMessage([&] { stream->close(); }), "Error closing zip stream");
    }
    // Released without close: the failure was already raised by the read that ended it,
    // and the reader is free for the next stream.
    P<IArchiveInStream> again = reader->createEntryStream(*entryURI("zipfile:/bad.txt"));
    char buffer[4];
    again->readExactly(buffer, 4);
    EXPECT_NO_THROW(again->close());
}

TEST(ZipReader, RefusesWhatIsNoArchive) {
    EXPECT_EQ(archiveMessage([] { readerFor("notzip.txt"); }), "Error loading zip");
    P<CZipReader> reader = make<CZipReader>();
    EXPECT_EQ(archiveMessage([&] { reader->load(make<CStringInStream>("not seekable")); }), "Error loading zip");
    P<IURI> missing = uriOfPath(zipFixture("missing.zip"));
    EXPECT_THROW(reader->loadURI(*missing), CException);
}

TEST(ZipReader, LoadsFromMemory) {
    std::ifstream in(zipFixture("basic.zip"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    memory->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    memory->seek(0);
    P<CZipReader> reader = make<CZipReader>();
    reader->load(memory);
    EXPECT_EQ(reader->getCount(), 3);
    P<IArchiveInStream> stream = reader->createEntryStream(*entryURI("zipfile:/a.txt"));
    EXPECT_EQ(readAll(stream, 100), "alpha\n");
}

TEST(ZipReader, OneOpenEntryStreamAtATime) {
    P<CZipReader> reader = readerFor("basic.zip");
    P<IArchiveInStream> first = reader->createEntryStream(*entryURI("zipfile:/a.txt"));
    EXPECT_EQ(archiveMessage([&] { reader->createEntryStream(*entryURI("zipfile:/d/b.txt")); }),
              "Error creating stream from entry");
    EXPECT_EQ(readAll(first, 2), "alpha\n");
    first = nullptr;
    P<IArchiveInStream> second = reader->createEntryStream(*entryURI("zipfile:/d/b.txt"));
    EXPECT_EQ(readAll(second, 100), "bravo bravo bravo bravo\n");
}

TEST(ZipReader, LongAndNonAsciiNamesComeBackWhole) {
    P<CZipReader> reader = readerFor("longname.zip");
    ASSERT_EQ(reader->getCount(), 2);
    const std::string longName = std::string(1996, 'n') + ".txt";
    EXPECT_EQ(textOf(reader->getEntry(0)->getName()), longName);
    P<IArchiveInStream> stream = reader->createEntryStream(*reader->getEntry(0)->getURI());
    EXPECT_EQ(readAll(stream, 100), "long");
    stream = nullptr;
    EXPECT_EQ(textOf(reader->getEntry(1)->getURI()->getPath()), "/caf\xc3\xa9/cr\xc3\xa8me.txt");
    stream = reader->createEntryStream(*reader->getEntry(1)->getURI());
    EXPECT_EQ(readAll(stream, 100), "utf-8 name");
}

TEST(ZipFileSystem, IsReadOnly) {
    P<IArchiveFileSystem> fileSystem = readerFor("basic.zip")->getFileSystem();
    P<IURI> a = entryURI("zipfile:/a.txt");
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"CZipFileSystem::deleteFile", [&] { fileSystem->deleteFile(*a, false); }},
        {"CZipFileSystem::deleteFolder", [&] { fileSystem->deleteFolder(*a, false); }},
        {"CZipFileSystem::deleteNonEmptyFolder", [&] { fileSystem->deleteNonEmptyFolder(*a, false); }},
        {"CZipFileSystem::createFolder", [&] { fileSystem->createFolder(*a, false); }},
        {"CZipFileSystem::getFileInformation", [&] { fileSystem->getFileInformation(*a); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const CMethodNotImplementedError& failure) {
            EXPECT_EQ(textOf(failure.getMethodName()), c.name);
            EXPECT_NE(textOf(failure.getMessage()).find(c.name), std::string::npos);
        }
    }
    EXPECT_EQ(fileSystem->getAvailableSpace(*a), -1);
    EXPECT_EQ(fileSystem->getVolume(*a).get(), nullptr);
    EXPECT_EQ(textOf(fileSystem->getMimeType().toString()), "application/zip");
}

TEST(ZipStreamFactory, OpensEntriesByTheirURI) {
    P<CZipReader> reader = readerFor("basic.zip");
    P<IStreamFactory> factory = reader->getFileSystem()->getStreamFactory(nullptr);
    P<IURI> b = reader->getEntry(2)->getURI();
    P<IInStream> stream = factory->createInStream(*b, 0);
    EXPECT_EQ(readAll(stream, 7), "bravo bravo bravo bravo\n");
    stream = nullptr;

    // A fresh factory loads the archive that the fragment names.
    P<CZipStreamFactory> fresh = make<CZipStreamFactory>();
    stream = fresh->createInStream(*b, 0);
    EXPECT_EQ(readAll(stream, 100), "bravo bravo bravo bravo\n");
    stream = nullptr;

    auto errorOf = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const CException& failure) {
            return textOf(failure.getMessage());
        }
        return std::string("(nothing thrown)");
    };
    P<IURI> file = entryURI("file:///tmp/x.txt");
    EXPECT_EQ(errorOf([&] { factory->createInStream(*file, 0); }), "Uri not supported: file:///tmp/x.txt");
    EXPECT_EQ(errorOf([&] { factory->createInStream(*entryURI("zipfile:/a.txt"), 0); }),
              "Could not create zip reader for Uri: zipfile:/a.txt");
    EXPECT_EQ(errorOf([&] { fresh->createInStream(*reader->getEntry(1)->getURI(), 0); }),
              "Zip InStream could not be created for folders.");
    EXPECT_EQ(errorOf([&] { fresh->createSeekableInStream(*b, 0); }), "Zip InStreams are not seekable");
    EXPECT_EQ(errorOf([&] { fresh->createResetableInStream(*b, 0); }), "Zip InStreams are not resetable");
    EXPECT_EQ(errorOf([&] { fresh->createOutStream(*b, 0, 2, false); }), "Zip OutStreams could not be created");
    EXPECT_EQ(errorOf([&] { fresh->createIOStream(*b, 0, 2, false); }), "Zip IOStreams could not be created");
    EXPECT_EQ(fresh->tryCreateInStream(*file, 0).get(), nullptr);
    EXPECT_EQ(fresh->tryCreateSeekableInStream(*b, 0).get(), nullptr);
    EXPECT_EQ(fresh->tryCreateInStream(*entryURI("zipfile:/a.txt#file:///nowhere.zip"), 0).get(), nullptr);
    P<IInStream> a = fresh->tryCreateInStream(*reader->getEntry(0)->getURI(), 0);
    ASSERT_NE(a.get(), nullptr);
    EXPECT_EQ(readAll(a, 100), "alpha\n");
}

// Entry names are outside text: characters that mean something in a URI must still
// lead back to their own entry, through the URI object and through its text.
TEST(ZipReader, NamesWithURICharactersFindTheirEntry) {
    TempFolder folder;
    const std::string archive = folder.path("special.zip");
    const std::vector<std::string> names = {"x#y.txt", "q?r.txt", "p%41.txt", "s p.txt", "../up.txt", "d/e#f.txt"};
    const char* script = "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "    for n in sys.argv[2:]:\n"
                         "        z.writestr(n, 'content of ' + n)\n";
    std::vector<std::string> command = {"python3", "-c", script, archive};
    command.insert(command.end(), names.begin(), names.end());
    ASSERT_EQ(runTool(command).status, 0);
    P<CZipReader> reader = make<CZipReader>();
    reader->loadURI(*uriOfPath(archive));
    ASSERT_EQ(reader->getCount(), int32_t(names.size()));
    P<IArchiveFileSystem> fileSystem = reader->getFileSystem();
    for (int32_t i = 0; i < reader->getCount(); ++i) {
        const std::string& name = names[size_t(i)];
        P<IURI> uri = reader->getEntry(i)->getURI();
        EXPECT_EQ(textOf(uri->getPath()), "/" + name);
        P<IURI> reparsed = make<CURI>(uri->toString());
        EXPECT_EQ(textOf(reparsed->getPath()), "/" + name) << textOf(uri->toString());
        P<IFileObject> object = fileSystem->getFileObject(*reparsed);
        ASSERT_NE(object.get(), nullptr) << name;
        EXPECT_EQ(object->getSize(), int64_t(11 + name.size()));
        P<IArchiveInStream> stream = reader->createEntryStream(*reparsed);
        ASSERT_NE(stream.get(), nullptr) << name;
        EXPECT_EQ(readAll(stream, 100), "content of " + name);
    }
}

// Damaged archives give the library's errors, never a crash: every byte of a small
// archive in turn is set to values that break lengths, offsets and signatures.
TEST(ZipReader, DamagedArchivesNeverCrash) {
    std::ifstream in(zipFixture("basic.zip"), std::ios::binary);
    const std::vector<char> original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(original.empty());
    int loaded = 0;
    for (size_t at = 0; at < original.size(); ++at) {
        for (const char value : {'\xff', '\x00', '\x80'}) {
            if (original[at] == value)
                continue;
            std::vector<char> bytes = original;
            bytes[at] = value;
            P<CMemoryIOStream> memory = make<CMemoryIOStream>();
            memory->write(bytes.data(), static_cast<int32_t>(bytes.size()));
            memory->seek(0);
            try {
                P<CZipReader> reader = make<CZipReader>();
                reader->load(memory);
                ++loaded;
                for (int32_t i = 0; i < reader->getEntryCount(); ++i) {
                    try {
                        P<IArchiveInStream> stream = reader->createEntryStream(*reader->getEntry(i)->getURI());
                        if (stream) {
                            readAll(stream, 7);
                            stream->close();
                        }
                    } catch (const CException&) {
                    }
                }
            } catch (const CException&) {
            }
        }
    }
    EXPECT_GT(loaded, 0);
}

TEST(ZipReader, ManyEntriesKeepTheDirectoryOrderAndAreFoundByPath) {
    TempFolder temp;
    const std::string root = temp.path("many");
    constexpr int kEntries = 20000;
    auto content = [](int i) { return std::string(size_t(i % 97 + 1), char('a' + i % 26)) + std::to_string(i); };
    for (int i = 0; i < kEntries; ++i) {
        const std::string folder = root + "/d" + std::to_string(i / 1000);
        if (i % 1000 == 0)
            std::filesystem::create_directories(folder);
        std::ofstream(folder + "/f" + std::to_string(i) + ".txt", std::ios::binary) << content(i);
    }
    const std::string archive = temp.path("many.zip");
    ASSERT_EQ(runTool({"zip", "-q", "-r", archive, root}).status, 0);
    const ToolResult listing = runTool({"zipinfo", "-1", archive});
    ASSERT_EQ(listing.status, 0);
    std::vector<std::string> expected;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);)
        expected.push_back("/" + line);

    P<CZipReader> reader = make<CZipReader>();
    reader->loadURI(*uriOfPath(archive));
    std::vector<std::string> listed;
    for (int32_t i = 0; i < reader->getEntryCount(); ++i)
        listed.push_back(textOf(reader->getEntry(i)->getURI()->getPath()));
    EXPECT_EQ(listed, expected);

    // Entries far apart, in an order that jumps back and forth through the archive.
    const std::string prefix = "zipfile:" + root + "/";
    for (int i : {kEntries - 1, 0, 12345, 1, 19000, 999, 1000}) {
        const std::string path = prefix + "d" + std::to_string(i / 1000) + "/f" + std::to_string(i) + ".txt";
        P<IArchiveInStream> stream = reader->createEntryStream(*entryURI(path.c_str()));
        ASSERT_NE(stream.get(), nullptr) << path;
        EXPECT_EQ(readAll(stream.get(), 7), content(i)) << path;
        stream->close();
    }
    EXPECT_EQ(reader->createEntryStream(*entryURI((prefix + "d0/f20000.txt").c_str())).get(), nullptr);
}
