#include "FreeDBTestSupport.h"

#include "freedb/CFreeDBQueryCommand.h"
#include "freedb/CFreeDBReadCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace freedb;
using freedbtest::text;
using freedbtest::utf8;
using tessel::P;

namespace {

const char* const kInvalid = "The server returned an invalid reply.";

P<tessel::IURI> anyServer() {
    return tessel::make<tessel::CURI>(text("http://127.0.0.1:9"));
}

P<CFreeDBQueryCommand> queryWith(const std::string& reply) {
    P<CFreeDBDiscInfo> disc = tessel::make<CFreeDBDiscInfo>();
    disc->addTrack(0, 150, 22500);
    disc->addTrack(22500, 0, 13500);
    disc->computeDiscId();
    P<CFreeDBQueryCommand> query =
        tessel::make<CFreeDBQueryCommand>(disc.get(), text("tavistrel"), text("1.0"), nullptr, anyServer().get());
    query->acceptReply(reply);
    return query;
}

P<CFreeDBReadCommand> readWith(const std::string& reply, IFreeDBHandler* handler = nullptr) {
    P<CFreeDBDiscDesc> match = tessel::make<CFreeDBDiscDesc>(text("rock"), 0x0701e002, text("A / B"));
    P<CFreeDBReadCommand> read =
        tessel::make<CFreeDBReadCommand>(match.get(), text("tavistrel"), text("1.0"), handler, anyServer().get());
    read->acceptReply(reply);
    return read;
}

std::string trackTitle(CAudioCDInfo* info, int i) {
    P<CAudioTrackInfo> track = info->getTrack(i);
    return track ? utf8(track->title) : "<none>";
}

} // namespace

TEST(QueryCommandTest, BodiesCarryTheTableOfContentsAndTheHello) {
    P<CFreeDBQueryCommand> query = queryWith("202 none\r\n");
    EXPECT_EQ(query->getRequestBody(),
              "cmd=cddb+query+0701e002+2+150+22650+480&hello=anon+anon+tavistrel+1.0&proto=6");
    P<CFreeDBDiscDesc> match = tessel::make<CFreeDBDiscDesc>(text("jazz"), 0x00abcdef, text("x"));
    P<CFreeDBReadCommand> read =
        tessel::make<CFreeDBReadCommand>(match.get(), text("tavistrel"), text("1.0"), nullptr, anyServer().get());
    EXPECT_EQ(read->getRequestBody(), "cmd=cddb+read+jazz+00abcdef&hello=anon+anon+tavistrel+1.0&proto=6");
}

TEST(QueryCommandTest, RepliesGiveTheirKindsAndTexts) {
    struct Case {
        std::string reply;
        int kind;
        int matches;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"200 rock 0701e002 Artist / Title\r\n", 2, 1, ""},
        {"200 rock 0701E002 Artist / Title", 2, 1, ""},
        {"202 No match for disc ID 0701e002.\r\n", 1, 0, ""},
        {"210 Found exact matches\r\nrock 0701e002 A / B\r\nmisc 0701e002 A / B (Remastered)\r\n.\r\n", 2, 2, ""},
        {"211 Found inexact matches\r\nrock 0701e002 A / B\r\nsoul 0701e003 C / D\r\n.\r\n", 3, 2, ""},
        {"211 Found inexact matches\nrock 0701e002 A / B\n\n", 3, 1, ""},
        {"210 Found exact matches\r\n.\r\n", 2, 0, ""},
        {"201 Not quite\r\n", -1, 0, "The server returned an error message (code 201)."},
        {"203 x\r\n", -1, 0, "The server returned an error message (code 203)."},
        {"299 x\r\n", -1, 0, "The server returned an error message (code 299)."},
        {"199 x\r\n", -1, 0, kInvalid},
        {"300 x\r\n", -1, 0, kInvalid},
        {"500 Command syntax error\r\n", -1, 0, kInvalid},
        {"99999999999999999999 x\r\n", -1, 0, kInvalid},
        {"", -1, 0, "The server returned an empty message"},
        {"Hello there\r\n", -1, 0, "The resultcode could not be parsed: (Messgae Hello there\r\n)."},
        {"200 rock xyz01e02 Artist / Title\r\n", -1, 0, kInvalid},
        {"200 rock&x=1 0701e002 Artist / Title\r\n", -1, 0, kInvalid},
        {"200 rock 701e002 Artist / Title\r\n", -1, 0, kInvalid},
        {"200 rock 0701e002\r\n", -1, 0, kInvalid},
        {"200\r\nrock 0701e002 A / B\r\n", -1, 0, kInvalid},
        {"210 Found exact matches", -1, 0, kInvalid},
        {"210 Found exact matches\r\nrock 0701e002 A / B\r\nbroken\r\n.\r\n", -1, 0, kInvalid},
        {"211 x\r\nRock 0701e002 A / B\r\n.\r\n", -1, 0, kInvalid},
    };
    for (const Case& c : cases) {
        P<CFreeDBQueryCommand> query = queryWith(c.reply);
        EXPECT_TRUE(query->isFinished());
        EXPECT_EQ(query->getResultKind(), c.kind) << c.reply;
        EXPECT_EQ(query->getMatchCount(), c.matches) << c.reply;
        EXPECT_EQ(utf8(query->getErrorText()), c.error) << c.reply;
    }
}

TEST(QueryCommandTest, MatchesKeepTheirTitlesWhole) {
    P<CFreeDBQueryCommand> query = queryWith(
        "211 close\r\nrock 0701e002 Some Artist / Some Title / Part 2\r\nmisc 7f01e00a Caf\xc3\xa9 / Ol\xc3\xa9\r\n.\r\n");
    ASSERT_EQ(query->getMatchCount(), 2);
    EXPECT_EQ(utf8(query->getMatch(0)->category), "rock");
    EXPECT_EQ(uint32_t(query->getMatch(0)->discId), 0x0701e002u);
    EXPECT_EQ(utf8(query->getMatch(0)->title), "Some Artist / Some Title / Part 2");
    EXPECT_EQ(uint32_t(query->getMatch(1)->discId), 0x7f01e00au);
    EXPECT_EQ(utf8(query->getMatch(1)->title), "Caf\xc3\xa9 / Ol\xc3\xa9");
    EXPECT_EQ(query->getMatch(2), nullptr);
}

TEST(ReadCommandTest, RecordsFillTheDiscAndItsTracks) {
    P<CFreeDBReadCommand> read = readWith("210 rock 0701e002 CD database entry follows (until terminating `.')\r\n"
                                          "# xmcd\r\n"
                                          "#DTITLE=Comment / Ignored\r\n"
                                          "DISCID=0701e002\r\n"
                                          "DTITLE=The Artist / A Very Long Title That Goes\r\n"
                                          "DTITLE= On And On\r\n"
                                          "dyear=1999\r\n"
                                          "  DGenre\t= Rock \r\n"
                                          "TTITLE3=Fourth\r\n"
                                          "TTITLE1=Guest / Second\r\n"
                                          "TTITLE5=Sixth, first \r\n"
                                          "TTITLE5=half\r\n"
                                          "TTITLEx=Skipped\r\n"
                                          "TTITLE100=Too far\r\n"
                                          "no equals sign\r\n"
                                          "=empty key\r\n"
                                          "EXTD=\r\n"
                                          ".\r\n"
                                          "TTITLE0=after the end\r\n");
    ASSERT_EQ(read->getResultKind(), 1);
    P<CAudioCDInfo> info = read->getResult();
    ASSERT_TRUE(info);
    EXPECT_EQ(utf8(info->artist), "The Artist");
    // A second DTITLE replaces the title with its own text.
    EXPECT_EQ(utf8(info->title), "On And On");
    EXPECT_EQ(utf8(info->year), "1999");
    EXPECT_EQ(utf8(info->genre), "Rock");
    ASSERT_EQ(info->getTrackCount(), 6);
    EXPECT_EQ(trackTitle(info.get(), 0), "");
    EXPECT_EQ(trackTitle(info.get(), 1), "Second");
    EXPECT_EQ(utf8(info->getTrack(1)->artist), "Guest");
    EXPECT_EQ(trackTitle(info.get(), 2), "");
    EXPECT_EQ(trackTitle(info.get(), 3), "Fourth");
    EXPECT_EQ(trackTitle(info.get(), 5), "Sixth, firsthalf");
    EXPECT_EQ(utf8(info->getTrack(3)->second), "");
    EXPECT_EQ(utf8(read->getErrorText()), "");
}

TEST(ReadCommandTest, TitleThreeAloneGivesFourTracks) {
    P<CFreeDBReadCommand> read = readWith("210 rock 0701e002 follows\nTTITLE3=Only\n.\n");
    P<CAudioCDInfo> info = read->getResult();
    ASSERT_TRUE(info);
    ASSERT_EQ(info->getTrackCount(), 4);
    EXPECT_EQ(trackTitle(info.get(), 3), "Only");
    EXPECT_EQ(utf8(info->title), "");
}

TEST(ReadCommandTest, FailuresGiveTheirTexts) {
    P<CFreeDBReadCommand> denied = readWith("401 rock 0701e002 No such CD entry in database.\r\n");
    EXPECT_EQ(denied->getResultKind(), -1);
    EXPECT_EQ(denied->getResult(), nullptr);
    EXPECT_EQ(utf8(denied->getErrorText()), "The server returned an error message (code 401).");

    P<CFreeDBReadCommand> noLine = readWith("210 rock 0701e002 follows");
    EXPECT_EQ(noLine->getResultKind(), -1);
    EXPECT_EQ(utf8(noLine->getErrorText()), kInvalid);

    // A reply without a status number is an exception inside the command: the handler hears of it.
    P<freedbtest::RecordingHandler> handler = tessel::make<freedbtest::RecordingHandler>();
    P<CFreeDBReadCommand> letters = readWith("DTITLE=A / B\r\n", handler.get());
    EXPECT_EQ(letters->getResultKind(), -1);
    EXPECT_EQ(utf8(letters->getErrorText()), "Error parsing integer.");
    ASSERT_EQ(handler->contexts.size(), 1u);
    EXPECT_EQ(handler->contexts[0], "CFreeDBCommand: work");
}

TEST(ProxyTest, ProxyListsAndBypassEntries) {
    struct Case {
        std::string list;
        std::string host;
        int port;
    };
    const std::vector<Case> cases = {
        {"http=proxy;https=secure:8443", "proxy", 80},
        {"first:3128;;second:8080", "second", 8080},
        {"ftp=files:21;http=web:3128;other:9", "web", 3128},
        {"plain:81;HTTP=upper:82", "upper", 82},
        {"https=secure:1", "", 80},
        {"host:notaport", "host", 80},
        {"", "", 80},
    };
    for (const Case& c : cases) {
        SProxySettings settings = SProxySettings::parse(c.list, "");
        EXPECT_EQ(settings.host, c.host) << c.list;
        EXPECT_EQ(settings.port, c.port) << c.list;
    }

    SProxySettings settings = SProxySettings::parse("proxy:8080", "*.example.com;;<local>;db?.org");
    ASSERT_EQ(settings.bypass.size(), 3u);
    EXPECT_TRUE(settings.bypasses("cddb.example.com"));
    EXPECT_TRUE(settings.bypasses("CDDB.Example.COM"));
    EXPECT_FALSE(settings.bypasses("example.org"));
    EXPECT_FALSE(settings.bypasses("example.com.evil.net"));
    EXPECT_TRUE(settings.bypasses("cddbhost"));
    EXPECT_FALSE(settings.bypasses("cddb.host"));
    EXPECT_TRUE(settings.bypasses("db1.org"));
    EXPECT_FALSE(settings.bypasses("db12.org"));
}

TEST(ProxyTest, TheEnvironmentBecomesTheTwoTexts) {
    setenv("http_proxy", "http://user:secret@proxy.local:3128/", 1);
    setenv("no_proxy", "example.com, .corp.net,*", 1);
    std::string list, bypass;
    EXPECT_TRUE(SProxySettings::environmentTexts(list, bypass));
    EXPECT_EQ(list, "http=proxy.local:3128");
    EXPECT_EQ(bypass, "*.example.com;example.com;*.corp.net;corp.net;*");
    SProxySettings settings = SProxySettings::fromEnvironment();
    EXPECT_EQ(settings.host, "proxy.local");
    EXPECT_EQ(settings.port, 3128);
    EXPECT_TRUE(settings.bypasses("example.com"));
    EXPECT_TRUE(settings.bypasses("a.corp.net"));

    // A command whose server is bypassed goes direct.
    unsetenv("no_proxy");
    setenv("NO_PROXY", "127.0.0.1", 1);
    P<CFreeDBQueryCommand> direct = queryWith("202 none\r\n");
    EXPECT_EQ(direct->getProxyHost(), "");
    unsetenv("NO_PROXY");
    P<CFreeDBQueryCommand> proxied = queryWith("202 none\r\n");
    EXPECT_EQ(proxied->getProxyHost(), "proxy.local");
    EXPECT_EQ(proxied->getProxyPort(), 3128);

    unsetenv("http_proxy");
    EXPECT_FALSE(SProxySettings::environmentTexts(list, bypass));
    EXPECT_EQ(SProxySettings::fromEnvironment().host, "");
}

TEST(ProxyTest, ArtistAndTitleSplitAtTheFirstSeparator) {
    tessel::String artist, title;
    splitArtistTitle(text("A / B / C"), artist, title);
    EXPECT_EQ(utf8(artist), "A");
    EXPECT_EQ(utf8(title), "B / C");
    splitArtistTitle(text("AC/DC"), artist, title);
    EXPECT_EQ(utf8(artist), "");
    EXPECT_EQ(utf8(title), "AC/DC");
}
