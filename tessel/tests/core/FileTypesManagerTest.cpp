#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CURI.h"
#include "tessel/IConstEnum.h"
#include "tessel/IFileType.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/win32/CFileTypesManager.h"
#include "tessel/win32/IWin32FileType.h"
#include "tessel/win32/systemIcons.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// Set in the child process that runs against the fixture's MIME database.
const char* const kFixtureVariable = "TESSEL_FILETYPES_FIXTURE";

std::string descriptionOf(const char* contentType) {
    gchar* text = g_content_type_get_description(contentType);
    std::string description = text ? text : "";
    g_free(text);
    return description;
}

std::vector<std::string> extensionsOf(IFileType& type) {
    std::vector<std::string> out;
    P<IConstEnum> extensions = type.getExtensions();
    while (extensions->hasMoreElements())
        out.push_back(textOf(String(checkedCast<IString>(extensions->next().get()))));
    return out;
}

std::string iconOf(IFileType& type) {
    P<IURI> icon = type.getIconURI();
    return icon ? textOf(icon->toString()) : "(none)";
}

// The theme names behind a "winsysicon" URI, joined as gio prints them.
std::string themeNamesOf(IFileType& type) {
    P<IURI> icon = type.getIconURI();
    if (!icon || !icon->isScheme(u"winsysicon"))
        return "(no system icon)";
    std::string joined;
    for (const std::string& name : win32::getSystemIconNames(parseInt(icon->getSchemeSpecificPart())))
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// What "gio info" prints for one attribute of a file.
std::string gioAttribute(const std::string& path, const std::string& attribute) {
    streamtest::TempFolder folder;
    const std::string output = folder.file("gio.txt");
    if (streamtest::runTool({"gio", "info", "-a", attribute, path}, output) != 0)
        return "(gio failed)";
    const std::string text = streamtest::readBytes(output);
    const std::string label = "  " + attribute + ": ";
    const size_t at = text.find(label);
    if (at == std::string::npos)
        return "(no " + attribute + ")";
    const size_t end = text.find('\n', at);
    return text.substr(at + label.size(), end - at - label.size());
}

class CRecordingVisitor : public CObject, public virtual IFileTypesManager::IFileTypeVisitor {
public:
    explicit CRecordingVisitor(int refuseAt = -1) : m_refuseAt(refuseAt) {}
    bool visit(IFileType* type, int32_t argument) override {
        arguments.push_back(argument);
        types.push_back(type);
        return int(types.size()) - 1 != m_refuseAt;
    }
    std::vector<P<IFileType>> types;
    std::vector<int32_t> arguments;

private:
    int m_refuseAt;
};

class FileTypesFixtureTest : public testing::Test {
protected:
    void SetUp() override {
        const char* folder = getenv(kFixtureVariable);
        if (!folder)
            GTEST_SKIP() << "runs inside FileTypesManagerTest.FixtureDatabase";
        m_folder = folder;
        m_manager = make<win32::CFileTypesManager>();
    }
    P<IURI> fileURI(const std::string& name) {
        return streamtest::fileURI(m_folder + "/" + name);
    }
    std::string m_folder;
    P<win32::CFileTypesManager> m_manager;
};

} // namespace

TEST(FileTypesManagerTest, ExtensionsOfTheSystemDatabase) {
    P<win32::CFileTypesManager> manager = make<win32::CFileTypesManager>();
    P<IFileType> text = manager->getFileType(u".TXT");
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(textOf(text->getName()), descriptionOf("text/plain"));
    // Keys ignore case, so the first spelling asked stays.
    EXPECT_EQ(manager->getFileType(u".txt").get(), text.get());
    EXPECT_EQ(extensionsOf(*text), std::vector<std::string>{".TXT"});
    EXPECT_EQ(iconOf(*text).rfind("winsysicon:", 0), 0u) << iconOf(*text);

    P<IFileType> folder = manager->getFileType(u"Directory");
    ASSERT_NE(folder.get(), nullptr);
    EXPECT_EQ(textOf(folder->getName()), descriptionOf("inode/directory"));

    for (const char16_t* extension : {u".zzqqxx25", u"", u".", u"txt"}) {
        EXPECT_EQ(manager->getFileType(extension).get(), nullptr) << textOf(extension);
        EXPECT_EQ(manager->getFileType(extension).get(), nullptr) << textOf(extension);
    }
    // Files are typed by their extension, wherever they are.
    EXPECT_EQ(manager->getFileTypeOf(*make<CURI>(String(u"http://example.org/a.txt"))).get(), text.get());
    EXPECT_EQ(manager->getFileTypeOf(*streamtest::fileURI("/nonexistent-25/b.Txt")).get(), text.get());
    EXPECT_EQ(manager->getFileTypeOf(*make<CURI>(String(u"http://example.org/folder/"))).get(), nullptr);
}

TEST(FileTypesManagerTest, TheSystemDatabaseIsWalked) {
    P<win32::CFileTypesManager> manager = make<win32::CFileTypesManager>();
    P<CRecordingVisitor> visitor = make<CRecordingVisitor>();
    ASSERT_TRUE(manager->forEachFileType(visitor.get(), 0));
    std::map<std::string, std::vector<std::string>> groups;
    size_t extensions = 0;
    for (const P<IFileType>& type : visitor->types) {
        if (dynamic_cast<win32::IWin32FileType*>(type.get())->getFlag())
            groups[textOf(type->getName())] = extensionsOf(*type);
        else
            ++extensions;
    }
    EXPECT_GT(extensions, 100u);
    const std::vector<std::string>& images = groups["Image Files"];
    EXPECT_NE(std::find(images.begin(), images.end(), ".png"), images.end());
    const std::vector<std::string>& texts = groups["Text Files"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), ".txt"), texts.end());
}

TEST(FileTypesManagerTest, PerceivedTypes) {
    const std::pair<const char*, int32_t> cases[] = {
        {"text/plain", 1},        {"text/x-csrc", 1},          {"image/png", 2},
        {"audio/flac", 3},        {"video/mp4", 4},            {"application/zip", 5},
        {"application/x-7z-compressed", 5}, {"application/x-executable", 7},
        {"application/x-sharedlib", 7}, {"application/pdf", 0}, {"", 0},
    };
    for (const auto& [type, perceived] : cases)
        EXPECT_EQ(win32::CFileTypesManager::perceivedTypeOf(type), perceived) << type;
}

// The fixture's MIME package compiled by update-mime-database; the checks run in a child
// process, because GLib reads the database folders once per process.
TEST(FileTypesManagerTest, FixtureDatabase) {
    streamtest::TempFolder folder;
    const std::string share = folder.file("share");
    std::filesystem::create_directories(share + "/mime/packages");
    std::filesystem::copy_file(std::string(TESSEL_TEST_DATA) + "/filetypes/tavistrel-test.xml",
                               share + "/mime/packages/tavistrel-test.xml");
    ASSERT_EQ(streamtest::runTool({"update-mime-database", share + "/mime"}, folder.file("update.txt")), 0);
    std::filesystem::create_directories(folder.file("files/Some Dir"));
    for (const char* name : {"a.tvnote", "b.tvpic", "c.exe", "d.exe", "e.lnk", "f.tvsnd"})
        streamtest::writeBytes(folder.file(std::string("files/") + name), "content\n");

    const std::map<std::string, std::string> variables = {
        {"XDG_DATA_HOME", folder.file("home")},   {"XDG_DATA_DIRS", share},
        {"XDG_CONFIG_HOME", folder.file("config")}, {"XDG_CONFIG_DIRS", folder.file("config")},
        {kFixtureVariable, folder.file("files")},
    };
    std::map<std::string, std::string> saved;
    for (const auto& [name, value] : variables) {
        if (const char* old = getenv(name.c_str()))
            saved[name] = old;
        setenv(name.c_str(), value.c_str(), 1);
    }
    const int status = streamtest::runTool({"/proc/self/exe", "--gtest_filter=FileTypesFixtureTest.*"},
                                           folder.file("child.txt"));
    for (const auto& [name, value] : variables) {
        if (saved.count(name))
            setenv(name.c_str(), saved[name].c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    const std::string output = streamtest::readBytes(folder.file("child.txt"));
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 4 tests."), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST_F(FileTypesFixtureTest, TypesOfExtensions) {
    P<IFileType> note = m_manager->getFileType(u".TVNOTE");
    ASSERT_TRUE(note);
    EXPECT_EQ(textOf(note->getName()), "Tavistrel note");
    EXPECT_EQ(m_manager->getFileType(u".tvnote").get(), note.get());
    EXPECT_EQ(extensionsOf(*note), std::vector<std::string>{".TVNOTE"});
    // The icon is the one the desktop shows for such files.
    EXPECT_EQ(themeNamesOf(*note), gioAttribute(m_folder + "/a.tvnote", "standard::icon"));
    EXPECT_EQ(gioAttribute(m_folder + "/a.tvnote", "standard::content-type"), "text/x-tvs-note");

    EXPECT_FALSE(m_manager->getFileType(u".unknownext"));
    EXPECT_FALSE(m_manager->getFileType(u".unknownext"));

    P<IFileType> program = m_manager->getFileType(u".exe");
    ASSERT_TRUE(program);
    EXPECT_EQ(textOf(program->getName()), "DOS/Windows executable");
    EXPECT_EQ(iconOf(*program), "winresicon:imageres.dll,-15");
}

TEST_F(FileTypesFixtureTest, TypesOfFilesAndFolders) {
    P<IFileType> folder = m_manager->getFileTypeOf(*fileURI("Some Dir/"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(textOf(folder->getName()), "Folder");
    EXPECT_EQ(themeNamesOf(*folder), gioAttribute(m_folder + "/Some Dir", "standard::icon"));
    // Kept under the path in lower case.
    std::string lower = m_folder + "/some dir/";
    for (char& c : lower)
        c = char(tolower(c));
    EXPECT_EQ(m_manager->getFileTypeOf(*streamtest::fileURI(lower)).get(), folder.get());

    // Programs and links get a type per file.
    P<IFileType> c = m_manager->getFileTypeOf(*fileURI("c.exe"));
    P<IFileType> d = m_manager->getFileTypeOf(*fileURI("d.exe"));
    ASSERT_TRUE(c);
    ASSERT_TRUE(d);
    EXPECT_NE(c.get(), d.get());
    EXPECT_EQ(m_manager->getFileTypeOf(*fileURI("c.exe")).get(), c.get());
    EXPECT_EQ(textOf(c->getName()), "DOS/Windows executable");
    EXPECT_EQ(extensionsOf(*c), std::vector<std::string>{".exe"});
    P<IFileType> link = m_manager->getFileTypeOf(*fileURI("e.lnk"));
    ASSERT_TRUE(link);
    EXPECT_EQ(textOf(link->getName()), "Windows link");
    EXPECT_NE(link.get(), m_manager->getFileTypeOf(*fileURI("other.lnk")).get());

    // Other files by their extension.
    P<IFileType> picture = m_manager->getFileTypeOf(*fileURI("b.TVPIC"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.get(), m_manager->getFileType(u".tvpic").get());
    EXPECT_EQ(themeNamesOf(*picture), gioAttribute(m_folder + "/b.tvpic", "standard::icon"));
}

TEST_F(FileTypesFixtureTest, ARefusedWalkIsStartedAgain) {
    P<CRecordingVisitor> refusing = make<CRecordingVisitor>(0);
    EXPECT_FALSE(m_manager->forEachFileType(refusing.get(), 7));
    ASSERT_EQ(refusing->types.size(), 1u);
    EXPECT_EQ(extensionsOf(*refusing->types[0]), std::vector<std::string>{".exe"});

    P<CRecordingVisitor> all = make<CRecordingVisitor>();
    EXPECT_TRUE(m_manager->forEachFileType(all.get(), 9));
    ASSERT_FALSE(all->types.empty());
    EXPECT_EQ(all->types[0].get() == refusing->types[0].get(), false); // made again
    EXPECT_EQ(all->arguments.front(), 9);

    // Loaded now: the same objects are visited again, and a refusal stops the walk.
    P<CRecordingVisitor> again = make<CRecordingVisitor>(2);
    EXPECT_FALSE(m_manager->forEachFileType(again.get(), 0));
    ASSERT_EQ(again->types.size(), 3u);
    EXPECT_EQ(again->types[2].get(), all->types[2].get());
    EXPECT_TRUE(m_manager->forEachFileType(nullptr, 0));
}

TEST_F(FileTypesFixtureTest, RegisteredExtensionsThenGroups) {
    P<CRecordingVisitor> visitor = make<CRecordingVisitor>();
    ASSERT_TRUE(m_manager->forEachFileType(visitor.get(), 0));
    std::vector<std::string> listed;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const P<IFileType>& type : visitor->types) {
        auto* native = dynamic_cast<win32::IWin32FileType*>(type.get());
        ASSERT_NE(native, nullptr);
        if (native->getFlag()) {
            groups.emplace_back(textOf(type->getName()), extensionsOf(*type));
            EXPECT_EQ(iconOf(*type).rfind("winsysicon:", 0), 0u);
        } else {
            ASSERT_EQ(extensionsOf(*type).size(), 1u);
            listed.push_back(extensionsOf(*type)[0]);
        }
    }
    EXPECT_EQ(listed, (std::vector<std::string>{".exe", ".lnk", ".TVN", ".tvnote", ".tvoth", ".tvpic", ".tvpix",
                                                ".tvsnd", ".txt", ".zip"}));
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Image Files", {".tvpic", ".tvpix"}},
        {"Audio Files", {".tvsnd"}},
        {"Text Files", {".TVN", ".tvnote", ".txt"}},
        {"Compressed Files", {".zip"}},
        {"System Files", {".exe"}},
    };
    EXPECT_EQ(groups, expected);
    // Members keep their description and perceived type.
    auto* picture = dynamic_cast<win32::IWin32FileType*>(visitor->types[5].get());
    EXPECT_EQ(textOf(visitor->types[5]->getName()), "Tavistrel picture");
    EXPECT_EQ(picture->getPerceivedType(), 2);
}
