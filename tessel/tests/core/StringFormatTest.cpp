#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <locale.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using namespace tessel;

namespace {

using Push = std::function<void(CStringFormat&)>;

Push I(int32_t v) {
    return [v](CStringFormat& f) { f.pushInt(v); };
}
Push U(uint32_t v) {
    return [v](CStringFormat& f) { f.pushUInt(v); };
}
Push I64(int64_t v) {
    return [v](CStringFormat& f) { f.pushInt64(v); };
}
Push U64(uint64_t v) {
    return [v](CStringFormat& f) { f.pushUInt64(v); };
}
Push D(double v) {
    return [v](CStringFormat& f) { f.pushDouble(v); };
}
Push C(char32_t v) {
    return [v](CStringFormat& f) { f.doChar(v); };
}
Push S(const String& v) {
    return [v](CStringFormat& f) { f.pushString(v); };
}

String format(const String& pattern, const std::vector<Push>& pushes) {
    CStringFormat formatter(pattern);
    for (const Push& push : pushes)
        push(formatter);
    return formatter.toString();
}

} // namespace

TEST(StringFormat, ResultTable) {
    struct Case {
        String pattern;
        std::vector<Push> pushes;
        std::string result;
    };
    const Case cases[] = {
        // Literal text
        {"abc", {}, "abc"},
        {"100%%", {}, "100%"},
        {"%%%d%%", {I(5)}, "%5%"},
        {"", {}, ""},
        {u"Wert \u20AC: %s!", {S(u"\u00E9")}, "Wert \u20AC: \u00E9!"},
        // Integers
        {"%d", {I(-42)}, "-42"},
        {"%5d", {I(-42)}, "  -42"},
        {"%-5d|", {I(-42)}, "-42  |"},
        {"%05d", {I(-42)}, "-0042"},
        {"%+d", {I(7)}, "+7"},
        {"% d", {I(7)}, " 7"},
        {"%+ d", {I(7)}, "+7"},
        {"%i", {I(INT32_MIN)}, "-2147483648"},
        {"%d", {I64(INT64_MIN)}, "-9223372036854775808"},
        {"%d", {U(4294967295u)}, "4294967295"},
        {"%d", {U64(UINT64_MAX)}, "18446744073709551615"},
        {"%u", {I(-5)}, "-5"}, // the pushed signedness decides, not the letter
        {"%+u", {U(5)}, "5"},
        {"%x", {U(255)}, "ff"},
        {"%#X", {U(255)}, "0XFF"},
        {"%#x", {U(255)}, "0xff"},
        {"%#o", {I(8)}, "010"},
        {"%o", {I(8)}, "10"},
        {"%x", {I(-1)}, "ffffffffffffffff"},
        {"%X", {I64(-2)}, "FFFFFFFFFFFFFFFE"},
        {"%+x", {I(255)}, "ff"},
        {"%#x", {I(0)}, "0x0"},
        {"%#.0x", {I(0)}, "0x"},
        {"%#6x|", {I(10)}, "   0xa|"},
        {"%#06x", {I(10)}, "0x000a"},
        {"%.3d", {I(5)}, "005"},
        {"%.3d", {I(-5)}, "-005"},
        {"%.0d", {I(0)}, ""},
        {"%.d", {I(0)}, ""},
        {"%5.0d|", {I(0)}, "     |"},
        {"%d", {I(0)}, "0"},
        {"%08.3d", {I(5)}, "00000005"}, // the zero flag widens the digits also with a precision
        {"%-08d|", {I(5)}, "5       |"},
        // Widths and precisions from pushes
        {"%*d", {I(4), I(7)}, "   7"},
        {"%-*d|", {I(4), I(7)}, "7   |"},
        {"%*d|", {I(-4), I(7)}, "7|"},
        {"%.*d", {I(3), I(7)}, "007"},
        {"%*.*d", {I(5), I(3), I(7)}, "  007"},
        {"%*s", {C(3), S("a")}, "  a"},
        {"%.*s", {I(-1), S("abc")}, ""},
        // Strings
        {"%.2s", {S("abcdef")}, "ab"},
        {"%5.2s", {S("abcdef")}, "   ab"},
        {"%-4s|", {S("ab")}, "ab  |"},
        {"%04s", {S("ab")}, "00ab"},
        {"%S", {S(u"\U0001F600x")}, "\U0001F600x"},
        {"%3s", {S(u"\u20AC")}, "  \u20AC"},
        {"%.1s", {S(u"\U0001F600x")}, "\U0001F600"},
        {"[%s]", {S(String())}, "[]"},
        {"%s=%d", {S("n"), I(1)}, "n=1"},
        // Characters
        {"%c", {C(65)}, "A"},
        {"%c", {C(0x20AC)}, "\u20AC"},
        {"%3c", {C('B')}, "  B"},
        {"%-3c|", {C('B')}, "B  |"},
        {"%03c", {C('B')}, "  B"},
        {"%C", {C('z')}, "z"},
        {"%5c|", {C(0x20AC)}, "    \u20AC|"},
        {"%c", {I(66)}, "B"},
        {"%c", {I(0xE9)}, "\u00E9"},
        {"%d", {C('A')}, "65"},
        {"%c%c", {[](CStringFormat& f) { f.pushChar(u'o').pushChar(u'\u00E9'); }}, "o\u00E9"},
        // Floating point
        {"%f", {D(1.5)}, "1.500000"},
        {"%.2f", {D(3.14159)}, "3.14"},
        {"%8.3f|", {D(-3.14159)}, "  -3.142|"},
        {"%e", {D(12345.678)}, "1.234568e+04"},
        {"%E", {D(0.5)}, "5.000000E-01"},
        {"%.3g", {D(1234567)}, "1.23e+06"},
        {"%#g", {D(2)}, "2.00000"},
        {"%f", {I(3)}, "3.000000"},
        {"%.0f", {U64(UINT64_MAX)}, "18446744073709551616"},
        {"%.1f", {I(-2)}, "-2.0"},
        {"%f", {D(1e22)}, "10000000000000000000000.000000"},
        {"%.3e", {D(-1e300)}, "-1.000e+300"},
        {"%f", {D(std::numeric_limits<double>::infinity())}, "inf"},
        // "%g" without a precision: the shortest text that reads back as the same value
        {"%g", {D(0.1)}, "0.1"},
        {"%g", {D(5)}, "5"},
        {"%g", {D(100)}, "100"},
        {"%g", {D(1e20)}, "1e+20"},
        {"%g", {D(1.0 / 3)}, "0.3333333333333333"},
        {"%g", {D(1234567)}, "1.234567e+06"},
        {"%G", {D(1e-10)}, "1E-10"},
        {"%+g", {D(2.5)}, "+2.5"},
        {"% g", {D(2.5)}, " 2.5"},
        {"%08g", {D(-2.5)}, "-00002.5"},
        {"%6g|", {D(-2.5)}, "  -2.5|"},
        {"%-6g|", {D(2.5)}, "2.5   |"},
        {"%05g", {D(-std::numeric_limits<double>::infinity())}, " -inf"},
        {"%G", {D(std::numeric_limits<double>::infinity())}, "INF"},
        // Length modifiers are read and ignored
        {"%lld", {I(-3)}, "-3"},
        {"%I64d", {I(-3)}, "-3"},
        {"%hd", {I(70000)}, "70000"},
        {"%hhx", {I(511)}, "1ff"},
        {"%ld %zu %jd %td", {I(1), I(2), I(3), I(4)}, "1 2 3 4"},
        {"%Lf", {D(0.25)}, "0.250000"},
        {"%-+0 #d", {I(5)}, "+5"}, // five flags are allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(c.pattern));
        const String result = format(c.pattern, c.pushes);
        EXPECT_EQ(textOf(result), c.result);
    }
}

TEST(StringFormat, ResultCanBeReadAgain) {
    CStringFormat formatter(String("%s-%d"));
    formatter.pushString("x").pushInt(2);
    const String first = formatter.toString();
    EXPECT_EQ(textOf(first), "x-2");
    EXPECT_EQ(formatter.toString().get(), first.get());
    EXPECT_EQ(textOf(formatter.getString()), "x-2");
    EXPECT_EQ(textOf(static_cast<IBase&>(formatter).toString()), "x-2");
}

namespace {

struct ErrorCase {
    const char* name;
    String pattern;
    std::vector<Push> before; // pushes that succeed
    Push failing;             // null: the constructor itself fails
    const char* method;
    std::string argument;
    std::string kept; // the result after the failure, or "-" when toString must throw
};

} // namespace

TEST(StringFormat, ErrorTable) {
    const std::string mismatch = "argument does not match the field's format specification for '";
    const std::string width = "expected integer value (field width) in '";
    const std::string precision = "expected integer value (field precision) in '";
    const std::string invalid = "invalid format string in '";
    const char* next = "CStringFormat::goToNextFormatField";
    const ErrorCase cases[] = {
        {"unknown conversion", "%q", {}, nullptr, next, invalid + "%q'", ""},
        {"trailing percent", "abc%", {}, nullptr, next, invalid + "abc%'", "abc"},
        {"I without 64", "%I32d", {}, nullptr, next, invalid + "%I32d'", ""},
        {"F is not a conversion", "%F", {}, nullptr, next, invalid + "%F'", ""},
        {"six flags", "%-+0 #-d", {}, nullptr, next, "too many field flags specified in '%-+0 #-d'", ""},
        {"width beyond bound", "%99999999999d", {}, nullptr, next, invalid + "%99999999999d'", ""},
        {"bad second field", "a%db%q", {}, I(1), next, invalid + "a%db%q'", "a1b"},
        {"double into integer", "%d", {}, D(1), "CStringFormat::doDouble", mismatch + "%d'", "-"},
        {"string into integer", "%d", {}, S("1"), "CStringFormat::doString", mismatch + "%d'", "-"},
        {"integer into string", "%s", {}, I(1), "CStringFormat::doInt", mismatch + "%s'", "-"},
        {"character into float", "%f", {}, C('a'), "CStringFormat::doChar", mismatch + "%f'", "-"},
        {"character into string", "%s", {}, C('a'), "CStringFormat::doChar", mismatch + "%s'", "-"},
        {"push with no field", "abc", {}, I(1), "CStringFormat::doInt", mismatch + "abc'", "abc"},
        {"push after the last field", "%d.", {I(1)}, I(2), "CStringFormat::doInt", mismatch + "%d.'", "1."},
        {"string while width pending", "%*d", {}, S("x"), "CStringFormat::doString", width + "%*d'", "-"},
        {"double while width pending", "%*f", {}, D(1), "CStringFormat::doDouble", width + "%*f'", "-"},
        {"string while precision pending", "%.*s", {}, S("x"), "CStringFormat::doString", precision + "%.*s'", "-"},
        {"double while precision pending", "%5.*f", {}, D(1), "CStringFormat::doDouble", precision + "%5.*f'", "-"},
        {"pushed width beyond bound", "%*d", {}, I(INT32_MAX), "CStringFormat::doInt", invalid + "%*d'", ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        P<CStringFormat> formatter;
        try {
            formatter = make<CStringFormat>(c.pattern);
            for (const Push& push : c.before)
                push(*formatter);
            ASSERT_TRUE(c.failing) << "the constructor should have thrown";
            c.failing(*formatter);
            ADD_FAILURE() << "no exception";
        } catch (const CInvalidArgError& error) {
            EXPECT_EQ(textOf(error.getMethodName()), c.method);
            EXPECT_EQ(textOf(error.getArgument()), c.argument);
        }
        if (!formatter)
            continue;
        if (c.kept == "-") {
            EXPECT_THROW(formatter->toString(), CInvalidObjectStateError);
        } else {
            EXPECT_EQ(textOf(formatter->toString()), c.kept);
        }
    }
}

TEST(StringFormat, ToStringBeforeTheLastFieldThrows) {
    const std::vector<std::pair<String, std::vector<Push>>> cases = {
        {"%d %d", {I(1)}},
        {"%*d", {}},
        {"%*d", {I(4)}},
        {"%*.*d", {I(4), I(2)}},
        {"%s", {}},
    };
    for (const auto& [pattern, pushes] : cases) {
        SCOPED_TRACE(textOf(pattern));
        CStringFormat formatter(pattern);
        for (const Push& push : pushes)
            push(formatter);
        try {
            formatter.toString();
            ADD_FAILURE() << "no exception";
        } catch (const CInvalidObjectStateError& error) {
            EXPECT_EQ(textOf(error.getReason()), "CStringFormat: not all parameters have been pushed in yet.");
            EXPECT_EQ(textOf(error.getObjectDescription()), "unknown object");
        }
    }
}

// glibc's snprintf in the C locale formats integer fields as we do wherever the two
// definitions agree: everything but "#" with octal or with zero, and "0" with a precision.
TEST(StringFormat, IntegerFieldsAgreeWithSnprintf) {
    std::mt19937_64 random(7);
    const char conversions[] = "diuxXo";
    const char flagSet[] = "-+ 0#";
    for (int i = 0; i < 20000; ++i) {
        const char conversion = conversions[random() % 6];
        std::string flags;
        for (int k = int(random() % 4); k > 0; --k)
            flags += flagSet[random() % 5];
        const int width = random() % 3 ? int(random() % 30) : -1;
        const int precision = random() % 3 ? -1 : int(random() % 25);
        const bool thirtyTwo = random() % 2;
        uint64_t value = random() >> (random() % 64);
        if (random() % 10 == 0)
            value = 0;
        if (thirtyTwo)
            value = uint32_t(value);
        if (precision >= 0 && flags.find('0') != std::string::npos)
            continue;
        if (flags.find('#') != std::string::npos && (conversion == 'o' || value == 0))
            continue;
        std::string spec = "%" + flags;
        if (width >= 0)
            spec += std::to_string(width);
        if (precision >= 0)
            spec += "." + std::to_string(precision);
        const bool decimal = conversion == 'd' || conversion == 'i';
        char expected[128];
        if (thirtyTwo && decimal)
            std::snprintf(expected, sizeof expected, (spec + conversion).c_str(), int32_t(value));
        else if (thirtyTwo)
            std::snprintf(expected, sizeof expected, (spec + conversion).c_str(), uint32_t(value));
        else if (decimal)
            std::snprintf(expected, sizeof expected, (spec + "ll" + conversion).c_str(), static_cast<long long>(value));
        else
            std::snprintf(expected, sizeof expected, (spec + "ll" + conversion).c_str(),
                          static_cast<unsigned long long>(value));
        CStringFormat formatter(String((spec + (thirtyTwo ? "" : "ll") + conversion).c_str()));
        if (thirtyTwo && decimal)
            formatter.pushInt(int32_t(value));
        else if (thirtyTwo)
            formatter.pushUInt(uint32_t(value));
        else if (decimal)
            formatter.pushInt64(int64_t(value));
        else
            formatter.pushUInt64(value);
        ASSERT_EQ(textOf(formatter.toString()), expected) << spec << conversion << " of " << value;
    }
}

namespace {

// A locale with a decimal comma: the installed de_DE one, or one compiled for the test
// into a temporary folder that LOCPATH points at.
class CommaLocale {
public:
    CommaLocale() {
        if (tryUse())
            return;
        char folder[] = "/tmp/tessel-locale-XXXXXX";
        if (!mkdtemp(folder))
            return;
        m_folder = folder;
        const std::string target = m_folder + "/de_DE.UTF-8";
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return;
        int status = 0;
        waitpid(pid, &status, 0);
        setenv("LOCPATH", m_folder.c_str(), 1);
#ifdef __SANITIZE_ADDRESS__
        // glibc's newlocale does not free its copy of LOCPATH.
        __lsan::ScopedDisabler glibcLeak;
#endif
        tryUse();
    }
    ~CommaLocale() {
        if (m_locale)
            freelocale(m_locale);
        if (!m_folder.empty()) {
            unsetenv("LOCPATH");
            std::filesystem::remove_all(m_folder);
        }
    }
    locale_t get() const { return m_locale; }

private:
    bool tryUse() {
        m_locale = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
        return m_locale != locale_t(0);
    }

    std::string m_folder;
    locale_t m_locale = locale_t(0);
};

} // namespace

TEST(StringFormat, NumbersIgnoreTheUserLocale) {
    CommaLocale comma;
    if (!comma.get())
        GTEST_SKIP() << "no de_DE locale and localedef could not make one";
    char check[32];
    const locale_t before = uselocale(comma.get());
    std::snprintf(check, sizeof check, "%.1f", 1.5);
    uselocale(before);
    ASSERT_STREQ(check, "1,5"); // the locale really uses a comma

    // Both the thread's locale and the process locale.
    const locale_t previous = uselocale(comma.get());
    EXPECT_EQ(textOf(format("%f", {D(1.5)})), "1.500000");
    EXPECT_EQ(textOf(format("%g|%e", {D(0.25), D(2.5)})), "0.25|2.500000e+00");
    char buffer[32];
    EXPECT_EQ(formatStringC(buffer, sizeof buffer, "%.2f", 2.25), 4);
    EXPECT_STREQ(buffer, "2.25");
    uselocale(previous);

    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        EXPECT_EQ(textOf(format("%f", {D(1.5)})), "1.500000");
        std::setlocale(LC_ALL, saved.c_str());
    }
}

TEST(StringFormat, FormatStringCCutsToTheBuffer) {
    char buffer[5];
    EXPECT_EQ(formatStringC(buffer, sizeof buffer, "%d-%s", 1234, "abc"), 8);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(formatStringC(nullptr, 0, "%08.3f", 3.14159), 8);
}

// Any format and any pushes end in text or in the formatter's own errors.
TEST(StringFormat, RandomFormatsFailCleanly) {
    std::mt19937_64 random(11);
    const std::u16string alphabet = u"%%%%-+0 #*.1234567890lhLzjtI64diouxXeEfgGcCsSq\u20ACa";
    for (int i = 0; i < 20000; ++i) {
        std::u16string pattern;
        for (int k = int(random() % 12); k > 0; --k)
            pattern += alphabet[random() % alphabet.size()];
        try {
            CStringFormat formatter{String(pattern.c_str())};
            for (int k = int(random() % 5); k > 0; --k) {
                switch (random() % 5) {
                case 0:
                    formatter.pushInt64(int64_t(random()) >> (random() % 64));
                    break;
                case 1:
                    formatter.pushUInt64(random() >> (random() % 64));
                    break;
                case 2:
                    formatter.pushDouble(std::ldexp(double(int64_t(random())), int(random() % 200) - 100));
                    break;
                case 3:
                    formatter.doChar(char32_t(random()));
                    break;
                default:
                    formatter.pushString(String(u"\u00E9\U0001F600xyz"));
                }
            }
            formatter.toString();
        } catch (const CInvalidArgError&) {
        } catch (const CInvalidObjectStateError&) {
        }
    }
}
