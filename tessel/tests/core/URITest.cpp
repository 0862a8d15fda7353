#include "CoreTestText.h"
#include "URITestText.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/ICharEncoding.h"
#include "tessel/isDigits.h"
#include "tessel/utf8Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace {

P<CURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

struct ParseCase {
    const char16_t* text;
    const char16_t* scheme;
    const char16_t* rawAuthority;
    const char16_t* authority;
    const char16_t* userInfo;
    const char16_t* host;
    const char16_t* portText;
    int32_t port;
    const char16_t* rawPath;
    const char16_t* path;
    const char16_t* fileName;
    const char16_t* name;
    const char16_t* extension;
    const char16_t* parentPath;
    const char16_t* query;
    const char16_t* fragment;
    bool relative;
    bool hierarchical;
    // The text form; nullptr: the text itself.
    const char16_t* printed;
};

constexpr const char16_t* N = nullptr;

// nullptr in a column means the component is absent (a null string).
const ParseCase kParseCases[] = {
    {u"", N, N, N, N, N, N, -1, N, N, N, N, N, N, N, N, true, true, N},
    {u"s://h", u"s", u"h", u"h", N, u"h", N, -1, N, N, N, N, N, N, N, N, false, true, N},
    {u"s://h/", u"s", u"h", u"h", N, u"h", N, -1, u"/", u"/", N, N, N, u"/", N, N, false, true, N},
    {u"s://h?", u"s", u"h", u"h", N, u"h", N, -1, N, N, N, N, N, N, u"", N, false, true, N},
    {u"#", N, N, N, N, N, N, -1, N, N, N, N, N, N, N, u"", true, true, N},
    {u"file:///C:/dir/a%20b.txt", u"file", u"", u"", N, u"", N, -1, u"/C:/dir/a%20b.txt", u"/C:/dir/a b.txt",
     u"a b.txt", u"a b.txt", u".txt", u"/C:/dir/", N, N, false, true, N},
    {u"C:\\dir\\x.txt", u"C", N, N, N, N, N, -1, u"\\dir\\x.txt", u"\\dir\\x.txt", u"\\dir\\x.txt",
     u"\\dir\\x.txt", u".txt", N, N, N, false, false, N},
    {u"urn:x:y?s#f", u"urn", N, N, N, N, N, -1, u"x:y?s#f", u"x:y?s#f", u"x:y?s#f", u"x:y?s#f", N, N, N, N, false,
     false, N},
    {u"s://u@[::1]:8080/x", u"s", u"u@[::1]:8080", u"u@[::1]:8080", u"u", u"[::1]", u"8080", 8080, u"/x", u"/x",
     u"x", u"x", N, u"/", N, N, false, true, N},
    {u"s://[::1]/x", u"s", u"[::1]", u"[::1]", N, u"[::1]", N, -1, u"/x", u"/x", u"x", u"x", N, u"/", N, N, false,
     true, N},
    {u"s://h:/x", u"s", u"h:", u"h:", N, N, N, -1, u"/x", u"/x", u"x", u"x", N, u"/", N, N, false, true, N},
    {u"s://h:8a/x", u"s", u"h:8a", u"h:8a", N, N, N, -1, u"/x", u"/x", u"x", u"x", N, u"/", N, N, false, true, N},
    {u"s://u@h/", u"s", u"u@h", u"u@h", u"u", u"h", N, -1, u"/", u"/", N, N, N, u"/", N, N, false, true, N},
    {u"s://a@b@h/", u"s", u"a@b@h", u"a@b@h", u"a", u"b@h", N, -1, u"/", u"/", N, N, N, u"/", N, N, false, true, N},
    // Path pieces come from the raw path; only the decoded path loses its dot segments.
    {u"s://h/a/./b/../c", u"s", u"h", u"h", N, u"h", N, -1, u"/a/./b/../c", u"/a/c", u"c", u"c", N, u"/a/./b/../",
     N, N, false, true, N},
    {u"s://h/%C3%A9", u"s", u"h", u"h", N, u"h", N, -1, u"/\u00e9", u"/\u00e9", u"\u00e9", u"\u00e9", N, u"/", N,
     N, false, true, u"s://h/\u00e9"},
    {u"s://h/%41", u"s", u"h", u"h", N, u"h", N, -1, u"/%41", u"/A", u"A", u"A", N, u"/", N, N, false, true, N},
    {u"%E9", N, N, N, N, N, N, -1, u"\u00e9", u"\u00e9", u"\u00e9", u"\u00e9", N, N, N, N, true, true, u"\u00e9"},
    {u"%", N, N, N, N, N, N, -1, u"%", u"%", u"%", u"%", N, N, N, N, true, true, N},
    {u"%4", N, N, N, N, N, N, -1, u"%4", u"%4", u"%4", u"%4", N, N, N, N, true, true, N},
    // One pass: the "%" that "%25" gives is not read again.
    {u"%2541", N, N, N, N, N, N, -1, u"%2541", u"%41", u"%41", u"%41", N, N, N, N, true, true, N},
    {u"s://h:99/a.b/c.d.e?q=%20#f%20", u"s", u"h:99", u"h:99", N, u"h", u"99", 99, u"/a.b/c.d.e", u"/a.b/c.d.e",
     u"c.d.e", u"c.d.e", u".e", u"/a.b/", u"q= ", u"f ", false, true, N},
    {u"a/b/", N, N, N, N, N, N, -1, u"a/b/", u"a/b/", N, u"b", N, u"a/", N, N, true, true, N},
};

TEST(URITest, ParsesEveryKindOfText) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(textOf(String(c.text)));
        P<CURI> u = uri(c.text);
        expectComponent(u->getScheme(), c.scheme, "scheme");
        expectComponent(u->getRawAuthority(), c.rawAuthority, "raw authority");
        expectComponent(u->getAuthority(), c.authority, "authority");
        expectComponent(u->getUserInfo(), c.userInfo, "user info");
        expectComponent(u->getHost(), c.host, "host");
        expectComponent(u->getPortText(), c.portText, "port text");
        EXPECT_EQ(u->getPort(), c.port);
        expectComponent(u->getRawPath(), c.rawPath, "raw path");
        expectComponent(u->getPath(), c.path, "path");
        expectComponent(u->getFileName(), c.fileName, "file name");
        expectComponent(u->getName(), c.name, "name");
        expectComponent(u->getExtension(), c.extension, "extension");
        expectComponent(u->getParentPath(), c.parentPath, "parent path");
        expectComponent(u->getQuery(), c.query, "query");
        expectComponent(u->getFragment(), c.fragment, "fragment");
        EXPECT_EQ(u->isRelative(), c.relative);
        EXPECT_EQ(u->isHierarchical(), c.hierarchical);
        EXPECT_EQ(textOf(u->toString()), textOf(String(c.printed ? c.printed : c.text)));
        // The presence tests agree with the components.
        EXPECT_EQ(u->hasScheme(), c.scheme != nullptr);
        EXPECT_EQ(u->hasAuthority(), c.authority != nullptr);
        EXPECT_EQ(u->hasUserInfo(), c.userInfo != nullptr);
        EXPECT_EQ(u->hasHost(), c.host != nullptr);
        EXPECT_EQ(u->hasPort(), c.portText != nullptr);
        EXPECT_EQ(u->hasPath(), c.path != nullptr);
        EXPECT_EQ(u->hasFileName(), c.fileName != nullptr);
        EXPECT_EQ(u->hasName(), c.name != nullptr);
        EXPECT_EQ(u->hasExtension(), c.extension != nullptr);
        EXPECT_EQ(u->hasParentPath(), c.parentPath != nullptr);
        EXPECT_EQ(u->hasQuery(), c.query != nullptr);
        EXPECT_EQ(u->hasFragment(), c.fragment != nullptr);
        // Parsing what it prints gives the same text again.
        EXPECT_TRUE(make<CURI>(u->toString())->equals(*u));
    }
}

TEST(URITest, TheEmptyTextAndTheDefaultURIAreEmpty) {
    EXPECT_TRUE(uri(u"")->isEmpty());
    EXPECT_TRUE(make<CURI>()->isEmpty());
    EXPECT_TRUE(make<CURI>()->isRelative());
    EXPECT_TRUE(make<CURI>()->isHierarchical());
    EXPECT_TRUE(make<CURI>(String())->isEmpty());
    EXPECT_FALSE(uri(u"#")->isEmpty());
    EXPECT_FALSE(uri(u"s:")->isEmpty());
    EXPECT_FALSE(uri(u"a")->isEmpty());
}

TEST(URITest, EscapedUTF8BecomesCharactersAndComesBackInTheASCIIForm) {
    P<CURI> u = uri(u"s://h/%C3%A9?x=%E2%82%AC#%F0%9F%98%80");
    EXPECT_EQ(u->getRawPath()->getLength(), 2);
    EXPECT_EQ(textOf(u->getQuery()), textOf(String(u"x=\u20ac")));
    EXPECT_EQ(textOf(u->toASCIIString()), "s://h/%C3%A9?x=%E2%82%AC#%F0%9F%98%80");
    String utf8 = u->toUTF8String();
    EXPECT_TRUE(utf8->hasEncodingId(ICharEncoding::UTF8_ID));
    EXPECT_TRUE(utf8->isZeroTerminated());
    EXPECT_EQ(textOf(utf8), textOf(u->toString()));
    // ASCII escapes stay escapes in the text, whatever their case.
    EXPECT_EQ(textOf(uri(u"s://h/%2f%41")->toString()), "s://h/%2f%41");
    EXPECT_EQ(textOf(uri(u"s://h/%2f%41")->getPath()), "//A");
}

struct ComponentCase {
    const char* label;
    const char16_t* scheme;
    const char16_t* path;
    const char16_t* host;
    const char16_t* port;
    const char16_t* userInfo;
    const char16_t* query;
    const char16_t* fragment;
    const char16_t* text;
    const char16_t* rawPath;
    const char16_t* decodedPath;
};

TEST(URITest, BuildsFromDecodedComponents) {
    const ComponentCase cases[] = {
        {"escapes the path behind a host", u"s", u"a b#c", u"h", N, N, N, N, u"s://h/a%20b%23c", u"/a%20b%23c",
         u"/a b#c"},
        {"escapes an escape again", u"s", u"a%20b", u"h", N, N, N, N, u"s://h/a%2520b", u"/a%2520b", u"/a%20b"},
        {"removes dot segments from the raw path", u"s", u"/a/./b/../c", u"h", N, N, N, N, u"s://h/a/c", u"/a/c",
         u"/a/c"},
        {"every component", u"s", u"/p q", u"[::1]", u"8080", u"u:p@x", u"a=1&b=2 3#", u"f g",
         u"s://u:p%40x@[::1]:8080/p%20q?a=1&b=2%203%23#f%20g", u"/p%20q", u"/p q"},
        {"no host: the path stays relative", N, u"a b", N, N, N, N, N, u"a%20b", u"a%20b", u"a b"},
        {"characters above 127 stay", u"s", u"/\u00e9", u"", N, N, N, N, u"s:///\u00e9", u"/\u00e9", u"/\u00e9"},
        {"host and port are taken as they are", u"s", N, u"H%41", u"0", N, N, N, u"s://H%41:0", N, N},
        {"nothing at all", N, N, N, N, N, N, N, u"", N, N},
    };
    for (const ComponentCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto str = [](const char16_t* text) { return text ? String(text) : String(); };
        P<CURI> u = make<CURI>(str(c.scheme), str(c.path), str(c.host), str(c.port), str(c.userInfo), str(c.query),
                               str(c.fragment));
        EXPECT_EQ(textOf(u->toString()), textOf(String(c.text)));
        expectComponent(u->getRawPath(), c.rawPath, "raw path");
        expectComponent(u->getPath(), c.decodedPath, "path");
        expectComponent(u->getHost(), c.host, "host");
        expectComponent(u->getPortText(), c.port, "port text");
        expectComponent(u->getUserInfo(), c.userInfo, "user info");
        expectComponent(u->getQuery(), c.query, "query");
        expectComponent(u->getFragment(), c.fragment, "fragment");
        EXPECT_EQ(u->isRelative(), c.scheme == nullptr);
        EXPECT_TRUE(u->isHierarchical());
        // The scheme-specific part is the text behind the scheme.
        const std::string text = textOf(u->toString());
        const std::string behindScheme = c.scheme ? text.substr(text.find(':') + 1) : text;
        EXPECT_EQ(textOf(u->getRawSchemeSpecificPart()), behindScheme);
    }
    P<CURI> full = make<CURI>(String(u"s"), String(u"/p"), String(u"h"), String(u"8080"), String(u"u v"), String(),
                              String());
    EXPECT_EQ(full->getPort(), 8080);
    EXPECT_EQ(textOf(full->getRawUserInfo()), "u%20v");
    EXPECT_EQ(textOf(full->getRawAuthority()), "u%20v@h:8080");
    EXPECT_EQ(textOf(full->getAuthority()), "u v@h:8080");
    EXPECT_EQ(textOf(full->getSchemeSpecificPart()), "//u v@h:8080/p");
}

TEST(URITest, APortThatIsNoWholeNumberRefusesTheComponents) {
    for (const char16_t* port : {u"8a", u"", u"-1", u"+80", u" 80", u"99999999999"}) {
        SCOPED_TRACE(textOf(String(port)));
        try {
            make<CURI>(String(u"s"), String(u"/"), String(u"h"), String(port), String(), String(), String());
            ADD_FAILURE() << "no error";
        } catch (const CParseError& e) {
            EXPECT_EQ(textOf(e.getMessage()), "Error parsing integer.");
        }
    }
}

TEST(URITest, SetQueryEscapesAndRefreshesTheSchemeSpecificPart) {
    P<CURI> u = uri(u"s://h/p?old#f");
    u->setQuery(u"x=1&y=a b/?#%");
    EXPECT_EQ(textOf(u->getRawQuery()), "x=1&y=a%20b/?%23%25");
    EXPECT_EQ(textOf(u->getQuery()), "x=1&y=a b/?#%");
    EXPECT_EQ(textOf(u->toString()), "s://h/p?x=1&y=a%20b/?%23%25#f");
    EXPECT_EQ(textOf(u->getRawSchemeSpecificPart()), "//h/p?x=1&y=a%20b/?%23%25#f");
    EXPECT_EQ(textOf(u->getSchemeSpecificPart()), "//h/p?x=1&y=a b/?#%#f");
    EXPECT_EQ(textOf(u->getQueryParameter(u"y")), "a b/?#%");
    u->setQuery(String());
    EXPECT_FALSE(u->hasQuery());
    EXPECT_EQ(textOf(u->toString()), "s://h/p#f");
}

TEST(URITest, RemovesDotSegments) {
    const struct {
        const char16_t* path;
        const char16_t* expected;
    } cases[] = {
        {u"/a/b/../c", u"/a/c"},
        {u"a/../../b", u"../b"},
        {u"../a", u"../a"},
        {u"/../a", u"/../a"},
        {u"a/b/..", u"a/"},
        {u"a/.", u"a/"},
        {u"./a/./b/.", u"a/b/"},
        {u"/a/b/c/../../d", u"/a/d"},
        {u"../../a/../b", u"../../b"},
        {u"/a/../../b", u"/../b"},
        {u"a/..", u""},
        {u"a/...b/..c/.d", u"a/...b/..c/.d"},
        {u"/a//../b", u"/a/b"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        String path(c.path);
        CURI::removeDotSegments(path);
        EXPECT_EQ(textOf(path), textOf(String(c.expected))) << textOf(String(c.path));
    }
    String absent;
    CURI::removeDotSegments(absent);
    EXPECT_TRUE(absent->isNull());
}

TEST(URITest, DerivesThePathPieces) {
    const struct {
        const char16_t* text;
        const char16_t* fileName;
        const char16_t* name;
        const char16_t* extension;
        const char16_t* parentPath;
    } cases[] = {
        {u"s://h/a/b.c.txt", u"b.c.txt", u"b.c.txt", u".txt", u"/a/"},
        {u"s://h/a/b/", N, u"b", N, u"/a/"},
        {u"s://h/", N, N, N, u"/"},
        {u"s://h/a.d/b", u"b", u"b", N, u"/a.d/"},
        {u"s://h/.profile", u".profile", u".profile", u".profile", u"/"},
        {u"s://h/a%2Eb/c%20d.t%41", u"c d.tA", u"c d.tA", u".tA", u"/a.b/"},
        {u"x", u"x", u"x", N, N},
        {u"x/", N, N, N, N},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(textOf(String(c.text)));
        P<CURI> u = uri(c.text);
        expectComponent(u->getFileName(), c.fileName, "file name");
        expectComponent(u->getName(), c.name, "name");
        expectComponent(u->getExtension(), c.extension, "extension");
        expectComponent(u->getParentPath(), c.parentPath, "parent path");
    }
    P<CURI> escaped = uri(u"s://h/a%2Eb/c%20d.t%41");
    EXPECT_EQ(textOf(escaped->getRawFileName()), "c%20d.t%41");
    EXPECT_EQ(textOf(escaped->getRawName()), "c%20d.t%41");
    EXPECT_EQ(textOf(escaped->getRawExtension()), ".t%41");
    EXPECT_EQ(textOf(escaped->getRawParentPath()), "/a%2Eb/");
}

struct ResolveCase {
    const char16_t* base;
    const char16_t* reference;
    const char16_t* expected;
};

// RFC 2396 Appendix C.1, the normal examples.
const ResolveCase kRfc2396Normal[] = {
    {u"http://a/b/c/d;p?q", u"g:h", u"g:h"},
    {u"http://a/b/c/d;p?q", u"g", u"http://a/b/c/g"},
    {u"http://a/b/c/d;p?q", u"./g", u"http://a/b/c/g"},
    {u"http://a/b/c/d;p?q", u"g/", u"http://a/b/c/g/"},
    {u"http://a/b/c/d;p?q", u"/g", u"http://a/g"},
    {u"http://a/b/c/d;p?q", u"//g", u"http://g"},
    {u"http://a/b/c/d;p?q", u"?y", u"http://a/b/c/?y"},
    {u"http://a/b/c/d;p?q", u"g?y", u"http://a/b/c/g?y"},
    {u"http://a/b/c/d;p?q", u"#s", u"http://a/b/c/d;p?q#s"},
    {u"http://a/b/c/d;p?q", u"g#s", u"http://a/b/c/g#s"},
    {u"http://a/b/c/d;p?q", u"g?y#s", u"http://a/b/c/g?y#s"},
    {u"http://a/b/c/d;p?q", u";x", u"http://a/b/c/;x"},
    {u"http://a/b/c/d;p?q", u"g;x", u"http://a/b/c/g;x"},
    {u"http://a/b/c/d;p?q", u"g;x?y#s", u"http://a/b/c/g;x?y#s"},
    {u"http://a/b/c/d;p?q", u".", u"http://a/b/c/"},
    {u"http://a/b/c/d;p?q", u"./", u"http://a/b/c/"},
    {u"http://a/b/c/d;p?q", u"..", u"http://a/b/"},
    {u"http://a/b/c/d;p?q", u"../", u"http://a/b/"},
    {u"http://a/b/c/d;p?q", u"../g", u"http://a/b/g"},
    {u"http://a/b/c/d;p?q", u"../..", u"http://a/"},
    {u"http://a/b/c/d;p?q", u"../../", u"http://a/"},
    {u"http://a/b/c/d;p?q", u"../../g", u"http://a/g"},
};

// Where RFC 2396 and RFC 3986 part, the URI keeps to RFC 2396; and the cases the class
// itself settles.
const ResolveCase kResolveOwn[] = {
    {u"http://a/b/c/d;p?q", u"", u"http://a/b/c/d;p?q"},
    {u"http://a/b/c/d;p?q", u"../../../g", u"http://a/../g"},
    {u"http://a/b/c/d;p?q", u"/./g", u"http://a/./g"},
    {u"http://a/b/c/d;p?q", u"http:g", u"http:g"},
    {u"http://a/b/c/d;p?q", u"g;x=1/../y", u"http://a/b/c/y"},
    {u"http://a/b/c/d;p?q", u"g#s/../x", u"http://a/b/c/g#s/../x"},
    {u"s://a/b/c/d", u"../g", u"s://a/b/g"},
    {u"s://a/b?q", u"#f", u"s://a/b?q#f"},
    {u"s://a/b", u"//x/y", u"s://x/y"},
    {u"s://a/b#old", u"#", u"s://a/b#"},
    // Behind a host the merged path begins with "/", so the text cannot run into the host.
    {u"s://a", u"g", u"s://a/g"},
    {u"s://a", u"./g/..", u"s://a/"},
    {u"s://a", u"?y", u"s://a?y"},
    {u"s:", u"g", u"s:g"},
    {u"a/b", u"c", u"a/c"},
    {u"a/b", u"../../c", u"../c"},
    {u"s://u@h:8/a/b", u"c?x", u"s://u@h:8/a/c?x"},
    {u"s://h/\u00e9/f", u"g%20h", u"s://h/\u00e9/g%20h"},
};

void expectResolved(const ResolveCase& c) {
    SCOPED_TRACE(textOf(String(c.base)) + " + " + textOf(String(c.reference)));
    P<CURI> base = uri(c.base);
    P<CURI> reference = uri(c.reference);
    P<CURI> resolved = make<CURI>(*base, *reference);
    EXPECT_EQ(textOf(resolved->toString()), textOf(String(c.expected)));
    reference->resolve(*base);
    EXPECT_TRUE(reference->equals(*resolved));
    // Every field agrees with a fresh parse of the result, except the decoded path of a
    // reference whose own dot segments the text keeps.
    P<CURI> parsed = uri(c.expected);
    EXPECT_EQ(resolved->isRelative(), parsed->isRelative());
    EXPECT_EQ(textOf(resolved->getRawSchemeSpecificPart()), textOf(parsed->getRawSchemeSpecificPart()));
    EXPECT_EQ(textOf(resolved->getSchemeSpecificPart()), textOf(parsed->getSchemeSpecificPart()));
    EXPECT_EQ(textOf(resolved->getHost()), textOf(parsed->getHost()));
    EXPECT_EQ(resolved->getPort(), parsed->getPort());
    EXPECT_EQ(textOf(resolved->getUserInfo()), textOf(parsed->getUserInfo()));
    EXPECT_EQ(textOf(resolved->getPath()), textOf(parsed->getPath()));
    EXPECT_EQ(textOf(resolved->getFileName()), textOf(parsed->getFileName()));
    EXPECT_EQ(textOf(resolved->getParentPath()), textOf(parsed->getParentPath()));
    EXPECT_EQ(textOf(resolved->getQuery()), textOf(parsed->getQuery()));
    EXPECT_EQ(textOf(resolved->getFragment()), textOf(parsed->getFragment()));
}

TEST(URITest, ResolvesTheRfc2396NormalExamples) {
    for (const ResolveCase& c : kRfc2396Normal)
        expectResolved(c);
}

TEST(URITest, ResolvesByRfc2396WhereTheRfcsPart) {
    for (const ResolveCase& c : kResolveOwn)
        expectResolved(c);
}

TEST(URITest, ResolvingKeepsTheDecodedPathFreeOfDotSegments) {
    P<CURI> u = make<CURI>(*uri(u"http://a/b/c/d"), *uri(u"/./g/../h"));
    EXPECT_EQ(textOf(u->toString()), "http://a/./g/../h");
    EXPECT_EQ(textOf(u->getPath()), "/h");
    // "g" against a base without path and without host stays "g".
    P<CURI> relative = make<CURI>(*uri(u"s:"), *uri(u"g"));
    EXPECT_EQ(textOf(relative->getPath()), "g");
}

struct RelativizeCase {
    const char16_t* uri;
    const char16_t* base;
    const char16_t* expected;
};

TEST(URITest, Relativizes) {
    const RelativizeCase cases[] = {
        {u"s://h/a/b", u"s://h/a/c/", u"../b"},
        {u"s://h/a/b", u"s://h/", u"a/b"},
        {u"s://h/a/b", u"s://h/c/", u"s://h/a/b"},
        {u"s://h/a/b", u"t://h/a/", u"s://h/a/b"},
        {u"file:///a/b/c/d.txt", u"file:///a/b/", u"c/d.txt"},
        {u"file:///a/b/c/d.txt", u"file:///a/x/", u"../b/c/d.txt"},
        // The base's last segment counts as a folder.
        {u"s://h/a/b/c.txt", u"s://h/a/b/c.txt", u""},
        {u"s://h/a/b/c/", u"s://h/a/x.txt", u"../b/c/"},
        {u"s://u@h:8/a/b?x#y", u"s://h/a/", u"b?x#y"},
        {u"S://h/a/b", u"s://h/a/", u"S://h/a/b"},
        {u"a/b", u"s://h/a/", u"a/b"},
    };
    for (const RelativizeCase& c : cases) {
        SCOPED_TRACE(textOf(String(c.uri)) + " against " + textOf(String(c.base)));
        P<CURI> u = uri(c.uri);
        u->relativize(*uri(c.base));
        EXPECT_EQ(textOf(u->toString()), textOf(String(c.expected)));
    }
}

TEST(URITest, RelativizingRefreshesTheDerivedFields) {
    P<CURI> u = uri(u"file://u@h:8/a/b/c/d%20e.txt?q#f");
    u->relativize(*uri(u"file://h/a/b/"));
    EXPECT_EQ(textOf(u->toString()), "c/d%20e.txt?q#f");
    EXPECT_TRUE(u->isRelative());
    EXPECT_FALSE(u->hasScheme());
    EXPECT_FALSE(u->hasAuthority());
    EXPECT_FALSE(u->hasHost());
    EXPECT_FALSE(u->hasUserInfo());
    EXPECT_FALSE(u->hasPort());
    EXPECT_EQ(textOf(u->getRawSchemeSpecificPart()), "c/d%20e.txt?q#f");
    EXPECT_EQ(textOf(u->getSchemeSpecificPart()), "c/d e.txt?q#f");
    EXPECT_EQ(textOf(u->getPath()), "c/d e.txt");
    EXPECT_EQ(textOf(u->getFileName()), "d e.txt");
    EXPECT_EQ(textOf(u->getParentPath()), "c/");
    EXPECT_EQ(textOf(u->getQuery()), "q");
    // Resolving against the same base gives the URI back, less the dropped user info.
    u->resolve(*uri(u"file://h/a/b/"));
    EXPECT_EQ(textOf(u->toString()), "file://h/a/b/c/d%20e.txt?q#f");
}

TEST(URITest, FindsQueryParameters) {
    P<CURI> u = uri(u"s://h/?x=2&a=1");
    EXPECT_EQ(textOf(u->getQueryParameter(u"A")), "1");
    EXPECT_EQ(textOf(u->getQueryParameter(u"x")), "2");
    EXPECT_TRUE(u->getQueryParameter(u"y")->isNull());
    // A name that stands only inside a value is no parameter.
    EXPECT_TRUE(uri(u"s://h/?x=a=1")->getQueryParameter(u"a")->isNull());
    EXPECT_TRUE(uri(u"s://h/?xa=1")->getQueryParameter(u"a")->isNull());
    EXPECT_TRUE(uri(u"s://h/")->getQueryParameter(u"a")->isNull());
    EXPECT_EQ(textOf(uri(u"s://h/?a=&a=2")->getQueryParameter(u"a")), "");
    EXPECT_FALSE(uri(u"s://h/?a=&a=2")->getQueryParameter(u"a")->isNull());
}

TEST(URITest, AnEscapedSeparatorStaysInsideItsValue) {
    P<CURI> u = uri(u"s://h/?next=x%26admin%3D1&admin=0&v=%2520");
    EXPECT_EQ(textOf(u->getQueryParameter(u"next")), "x&admin=1");
    EXPECT_EQ(textOf(u->getQueryParameter(u"admin")), "0");
    // Decoded once: the value written "%2520" is "%20".
    EXPECT_EQ(textOf(u->getQueryParameter(u"v")), "%20");
    EXPECT_EQ(textOf(collectStrings(u->getQueryParameterNames())), "next|admin|v");
    EXPECT_EQ(textOf(collectStrings(uri(u"s://h/?a&b=1&&c=&%41%3D=2")->getQueryParameterNames())), "a|b|c|A=");
    EXPECT_EQ(textOf(uri(u"s://h/?%41%3D=2")->getQueryParameter(u"a=")), "2");
    EXPECT_EQ(textOf(collectStrings(uri(u"s://h/")->getQueryParameterNames())), "");
}

TEST(URITest, TheClassLevelParameterSearchReadsTheTextGiven) {
    EXPECT_EQ(textOf(CURI::getQueryParameter(u"x=2&a=1", u"A")), "1");
    EXPECT_EQ(textOf(CURI::getQueryParameter(u"a=%2520&b", u"a")), "%20");
    EXPECT_EQ(textOf(CURI::getQueryParameter(u"b=1&a=x&y", u"a")), "x");
    EXPECT_TRUE(CURI::getQueryParameter(u"x=a=1", u"a")->isNull());
    EXPECT_TRUE(CURI::getQueryParameter(u"ab=1", u"a")->isNull());
    EXPECT_TRUE(CURI::getQueryParameter(u"a", u"a")->isNull());
    EXPECT_TRUE(CURI::getQueryParameter(String(), u"a")->isNull());
}

TEST(URITest, SmallOperations) {
    EXPECT_TRUE(uri(u"file:///x")->isScheme(u"FILE"));
    EXPECT_FALSE(uri(u"/x")->isScheme(u""));
    EXPECT_TRUE(uri(u":x")->isScheme(u""));
    EXPECT_FALSE(uri(u"S://h/")->equals(*uri(u"s://h/")));
    EXPECT_FALSE(uri(u"s://h/%41")->equals(*uri(u"s://h/A")));
    EXPECT_TRUE(uri(u"s://h/%41")->equals(*uri(u"s://h/%41")));
    EXPECT_TRUE(*uri(u"s://h/x") == *uri(u"s://h/x"));
    EXPECT_FALSE(uri(u"s://h/")->equals(static_cast<const IURI*>(nullptr)));

    EXPECT_TRUE(uri(u"s://h/a")->isExtension(u""));
    EXPECT_TRUE(uri(u"s://h/a")->isExtension(String()));
    EXPECT_TRUE(uri(u"s://h/a.txt")->isExtension(u".TXT"));
    EXPECT_FALSE(uri(u"s://h/a.txt")->isExtension(u""));
    EXPECT_FALSE(uri(u"s://h/a.txt")->isExtension(u"txt"));

    EXPECT_TRUE(uri(u"s://h/")->isRoot());
    EXPECT_TRUE(uri(u"s://h/")->isInRoot());
    EXPECT_FALSE(uri(u"s://h/a")->isRoot());
    EXPECT_TRUE(uri(u"s://h/a")->isInRoot());
    EXPECT_TRUE(uri(u"s://h/a/")->isInRoot());
    EXPECT_FALSE(uri(u"s://h/a/b")->isInRoot());
    EXPECT_FALSE(uri(u"s://h")->isRoot());
    EXPECT_TRUE(uri(u"s://h/a/")->isFolder());
    EXPECT_FALSE(uri(u"s://h/a")->isFolder());
    EXPECT_FALSE(uri(u"s://h")->isFolder());
}

TEST(URITest, ParentAndFolderKeepQueryAndFragment) {
    const struct {
        const char16_t* text;
        const char16_t* parent;
        const char16_t* folder;
    } cases[] = {
        {u"s://u@h:81/a/b.txt?q=1#f", u"s://u@h:81/a/?q=1#f", u"s://u@h:81/a/?q=1#f"},
        {u"s://h/a/b/", u"s://h/a/", u"s://h/a/b/"},
        {u"s://h/a%20b/c", u"s://h/a%20b/", u"s://h/a%20b/"},
        {u"s://h/", u"s://h/", u"s://h/"},
        {u"a/b", u"a/", u"a/"},
        {u"s://h", N, N},
        {u"b", N, N},
        {u"urn:x:y", N, N},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(textOf(String(c.text)));
        P<CURI> u = uri(c.text);
        P<IURI> parent = u->getParent();
        P<IURI> folder = u->getFolder();
        if (c.parent) {
            ASSERT_TRUE(parent);
            EXPECT_EQ(textOf(parent->toString()), textOf(String(c.parent)));
        } else {
            EXPECT_FALSE(parent);
        }
        if (c.folder) {
            ASSERT_TRUE(folder);
            EXPECT_EQ(textOf(folder->toString()), textOf(String(c.folder)));
            EXPECT_NE(folder.get(), static_cast<IURI*>(u.get()));
        } else {
            EXPECT_FALSE(folder);
        }
    }
}

TEST(URITest, CopiesAreIndependent) {
    P<CURI> u = uri(u"s://u@h:81/a/b.txt?q#f");
    P<IURI> copy = u->clone();
    EXPECT_NE(copy.get(), static_cast<IURI*>(u.get()));
    EXPECT_TRUE(copy->equals(*u));
    EXPECT_EQ(textOf(copy->getExtension()), ".txt");
    EXPECT_EQ(copy->getPort(), 81);
    u->setQuery(u"z");
    EXPECT_EQ(textOf(copy->getQuery()), "q");
    P<CURI> assigned = make<CURI>();
    assigned->assign(*copy);
    EXPECT_EQ(textOf(assigned->toString()), "s://u@h:81/a/b.txt?q#f");
    EXPECT_FALSE(assigned->isRelative());
    *assigned = *uri(u"urn:x");
    EXPECT_FALSE(assigned->isHierarchical());
    EXPECT_EQ(textOf(assigned->toString()), "urn:x");
}

TEST(URITest, SplitsThePathIntoSegments) {
    const struct {
        const char16_t* text;
        const char* segments;
    } cases[] = {
        {u"s://h/a//b/", "a||b"}, {u"s://h/a/b", "a|b"}, {u"a/b", "a|b"}, {u"s://h/", ""},
        {u"s://h", ""},           {u"s://h/%41/", "%41"}, {u"s://h//", ""},
    };
    for (const auto& c : cases) {
        P<IArray> segments = CURI::getPathSegments(*uri(c.text));
        EXPECT_EQ(textOf(collectStrings(segments->getConstEnum())), c.segments) << textOf(String(c.text));
    }
}

TEST(URITest, EscapesWithTheAllowedSet) {
    EXPECT_EQ(textOf(CURI::escape(u"a b%/-_.!~*'()", nullptr)), "a%20b%25%2F-_.!~*'()");
    EXPECT_EQ(textOf(CURI::escape(u"a/b?c", u"/")), "a/b%3Fc");
    EXPECT_EQ(textOf(CURI::escape(u"\u00e9\u20ac\t")), textOf(String(u"\u00e9\u20ac%09")));
    EXPECT_EQ(textOf(CURI::escape(u"", u"")), "");
    EXPECT_TRUE(CURI::escape(String())->isNull());
    String plain(u"abc");
    EXPECT_EQ(CURI::escape(plain).get(), plain.get());
}

TEST(URITest, DecodesWithAMinimum) {
    const struct {
        const char16_t* text;
        int minimum;
        const char16_t* expected;
    } cases[] = {
        {u"%41%c3%A9%E9", 0, u"A\u00e9\u00e9"},
        {u"%41%c3%A9%E9", 128, u"%41\u00e9\u00e9"},
        {u"%2541", 0, u"%41"},
        {u"%%41", 0, u"%A"},
        {u"%G1%4", 0, u"%G1%4"},
        {u"%F0%9F%98%80", 0, u"\U0001F600"},
        {u"%F0%9F%98", 0, u"\u00f0\u009f\u0098"},
        {u"%E2%82%41", 0, u"\u00e2\u0082A"},
        {u"%C0%AE", 0, u"\u00c0\u00ae"},
        // Overlong forms and surrogates are no UTF-8: each byte stands for itself.
        {u"%E0%80%AE", 0, u"\u00e0\u0080\u00ae"},
        {u"%C1%81", 0, u"\u00c1\u0081"},
        {u"%ED%A0%80", 0, u"\u00ed\u00a0\u0080"},
        {u"%F4%90%80%80", 0, u"\u00f4\u0090\u0080\u0080"},
        {u"%00", 0, u"\u0000"},
        {u"%00", 1, u"%00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(textOf(String(c.text)));
        const std::u16string expected(c.expected, c.expected[0] == 0 ? 1 : std::char_traits<char16_t>::length(c.expected));
        EXPECT_EQ(codeUnits(CURI::decode(c.text, c.minimum)), expected);
    }
    EXPECT_TRUE(CURI::decode(String(), 0)->isNull());
    String plain(u"no escapes");
    EXPECT_EQ(CURI::decode(plain, 0).get(), plain.get());
}

TEST(URITest, EncodesCharactersAsEscapedUTF8) {
    EXPECT_EQ(textOf(CURI::encodeNonAscii(u"a \u00e9%41\U0001F600")), "a %C3%A9%41%F0%9F%98%80");
    EXPECT_TRUE(CURI::encodeNonAscii(String())->isNull());
    EXPECT_EQ(textOf(CURI::encodeCharacter(0x41)), "%41");
    EXPECT_EQ(textOf(CURI::encodeCharacter(0xE9)), "%C3%A9");
    EXPECT_EQ(textOf(CURI::encodeCharacter(0x20AC)), "%E2%82%AC");
    EXPECT_EQ(textOf(CURI::encodeCharacter(0x1F600)), "%F0%9F%98%80");
    EXPECT_TRUE(CURI::encodeCharacter(0x20AC)->hasEncodingId(ICharEncoding::LATIN1_ID));
}

TEST(URITest, ReadsOneEscape) {
    const struct {
        const char16_t* text;
        int32_t start;
        int expected;
        int32_t after;
    } cases[] = {
        {u"%4a", 0, 0x4A, 3}, {u"x%FFy", 1, 0xFF, 4}, {u"%G1", 0, -1, 3},
        {u"%4", 0, -1, 2},    {u"a%41", 0, -1, 3},    {u"%41", 3, -1, 3},
    };
    for (const auto& c : cases) {
        String text(c.text);
        IString::Position pos = text->position(c.start);
        EXPECT_EQ(CURI::readEscape(text, pos), c.expected) << textOf(text);
        EXPECT_EQ(pos.index, c.after) << textOf(text);
    }
}

TEST(URITest, TellsDecimalDigits) {
    EXPECT_TRUE(isDigits(u"0123"));
    EXPECT_TRUE(isDigits(u"7"));
    EXPECT_FALSE(isDigits(u""));
    EXPECT_FALSE(isDigits(String()));
    EXPECT_FALSE(isDigits(u"12a"));
    EXPECT_FALSE(isDigits(u" 12"));
    EXPECT_FALSE(isDigits(u"-1"));
    EXPECT_FALSE(isDigits(u"\u0661\u0662"));
    // Only the text before an embedded zero counts.
    const char16_t embedded[] = {u'1', u'2', 0, u'a'};
    EXPECT_TRUE(isDigits(fromWChar(embedded, 4)));
    const char16_t leadingZero[] = {0, u'1'};
    EXPECT_FALSE(isDigits(fromWChar(leadingZero, 2)));
}

TEST(URITest, ReadsAndWritesSingleUTF8Sequences) {
    const struct {
        uint8_t lead;
        int32_t length;
    } leads[] = {{0x00, 1}, {0x7F, 1}, {0x80, -1}, {0xBF, -1}, {0xC0, 2}, {0xDF, 2},
                 {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, -1}, {0xFF, -1}};
    for (const auto& c : leads)
        EXPECT_EQ(utf8SequenceLength(c.lead), c.length) << int(c.lead);

    const struct {
        std::vector<uint8_t> bytes;
        int32_t start;
        int32_t behind;
        char32_t codePoint;
    } sequences[] = {
        {{0x41}, 0, 1, 0x41},
        {{0x20, 0xC3, 0xA9}, 1, 3, 0xE9},
        {{0xE2, 0x82, 0xAC, 0x41}, 0, 3, 0x20AC},
        {{0xF0, 0x9F, 0x98, 0x80}, 0, 4, 0x1F600},
        {{0xF4, 0x8F, 0xBF, 0xBF}, 0, 4, 0x10FFFF},
        {{0xE2, 0x82}, 0, -1, 0},
        {{0xC3, 0x41}, 0, -1, 0},
        {{0xC0, 0x80}, 0, -1, 0},
        {{0xC1, 0x81}, 0, -1, 0},
        {{0xE0, 0x80, 0xAE}, 0, -1, 0},
        {{0xED, 0xA0, 0x80}, 0, -1, 0},
        {{0xF4, 0x90, 0x80, 0x80}, 0, -1, 0},
        {{0x80}, 0, -1, 0},
        {{0x41}, 1, -1, 0},
    };
    for (const auto& c : sequences) {
        char32_t codePoint = 0;
        const int32_t behind =
            utf8DecodeSequence(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.start, codePoint);
        EXPECT_EQ(behind, c.behind) << std::hex << int(c.bytes[0]);
        if (behind > 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
    }

    for (char32_t c : {char32_t(0x41), char32_t(0xE9), char32_t(0x7FF), char32_t(0x800), char32_t(0xFFFF),
                       char32_t(0x10000), char32_t(0x10FFFF)}) {
        uint8_t buffer[4];
        const int32_t n = utf8EncodeSequence(c, buffer);
        char32_t back = 0;
        EXPECT_EQ(utf8DecodeSequence(buffer, n, 0, back), n);
        EXPECT_EQ(back, c);
    }
    uint8_t buffer[4];
    EXPECT_EQ(utf8EncodeSequence(0x110000, buffer), 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{0xEF, 0xBF, 0xBD}));
}

} // namespace
