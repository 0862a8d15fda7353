#include "tessel/P.h"
#include "tessel/gui/CMaskToRects.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace tessel;
using namespace tessel::gui;

namespace {

class ByteMask : public CObject, public virtual IMask {
public:
    ByteMask(int32_t width, int32_t height, std::vector<uint8_t> bytes)
        : m_size{width, height}, m_bytes(std::move(bytes)) {}
    // Rows as texts: '#' inside, '.' outside.
    static P<ByteMask> fromRows(const std::vector<std::string>& rows) {
        std::vector<uint8_t> bytes;
        for (const std::string& row : rows)
            for (char c : row)
                bytes.push_back(c == '#' ? 0xFF : 0);
        return make<ByteMask>(int32_t(rows.empty() ? 0 : rows[0].size()), int32_t(rows.size()), bytes);
    }
    bool update(const CSize&) override { return false; }
    CSize getSize() override { return m_size; }
    const uint8_t* getBytes() override { return m_bytes.data(); }

private:
    CSize m_size;
    std::vector<uint8_t> m_bytes;
};

std::vector<CRect> convert(IMask* mask) {
    P<CMaskToRects> converter = make<CMaskToRects>();
    converter->convert(mask);
    std::vector<CRect> rects;
    for (int32_t i = 0; i < converter->getCount(); ++i)
        rects.push_back(converter->getRect(i));
    return rects;
}

// The rectangles cover exactly the nonzero bytes, once each, and come by top, then left.
void expectExactCover(ByteMask* mask, const std::vector<CRect>& rects) {
    const CSize size = mask->getSize();
    std::vector<int> covered(size_t(size.width) * size_t(size.height), 0);
    for (const CRect& rect : rects) {
        ASSERT_GT(rect.width, 0);
        ASSERT_GT(rect.height, 0);
        ASSERT_GE(rect.left, 0);
        ASSERT_GE(rect.top, 0);
        ASSERT_LE(rect.left + rect.width, size.width);
        ASSERT_LE(rect.top + rect.height, size.height);
        for (int32_t y = rect.top; y < rect.top + rect.height; ++y)
            for (int32_t x = rect.left; x < rect.left + rect.width; ++x)
                ++covered[size_t(y) * size_t(size.width) + size_t(x)];
    }
    for (size_t i = 0; i < covered.size(); ++i)
        ASSERT_EQ(covered[i], mask->getBytes()[i] ? 1 : 0)
            << "pixel " << i % size_t(size.width) << ", " << i / size_t(size.width);
    for (size_t i = 1; i < rects.size(); ++i) {
        const CRect& a = rects[i - 1];
        const CRect& b = rects[i];
        EXPECT_TRUE(a.top < b.top || (a.top == b.top && a.left < b.left)) << "order at " << i;
    }
}

bool runProgram(const std::vector<std::string>& arguments, std::string& output) {
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    output.clear();
    if (rc == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, size_t(n));
    }
    close(ends[0]);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct MaskCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<CRect> expected;
};

} // namespace

TEST(MaskToRectsTest, KnownMasks) {
    const std::vector<MaskCase> cases = {
        {"all clear", {"....", "....", "...."}, {}},
        {"empty", {}, {}},
        {"all set 5 x 3", {"#####", "#####", "#####"}, {{0, 0, 5, 3}}},
        {"two columns and a middle dot", {"##.", "###", "##."}, {{0, 0, 2, 3}, {2, 1, 1, 1}}},
        {"one row with gaps", {"#.##."}, {{0, 0, 1, 1}, {2, 0, 2, 1}}},
        {"hollow square", {"###", "#.#", "###"}, {{0, 0, 1, 3}, {1, 0, 1, 1}, {2, 0, 1, 3}, {1, 2, 1, 1}}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        P<ByteMask> mask = ByteMask::fromRows(c.rows);
        std::vector<CRect> rects = convert(mask.get());
        EXPECT_EQ(rects, c.expected);
        expectExactCover(mask.get(), rects);
    }
}

TEST(MaskToRectsTest, WidthWithoutRowsGivesNothing) {
    P<ByteMask> mask = make<ByteMask>(5, 0, std::vector<uint8_t>{});
    EXPECT_TRUE(convert(mask.get()).empty());
}

TEST(MaskToRectsTest, ConvertReplacesAndClearEmpties) {
    P<CMaskToRects> converter = make<CMaskToRects>();
    converter->convert(ByteMask::fromRows({"##", "##"}).get());
    converter->convert(ByteMask::fromRows({"#.", ".#"}).get());
    ASSERT_EQ(converter->getCount(), 2);
    EXPECT_EQ(converter->getRect(0), (CRect{0, 0, 1, 1}));
    EXPECT_EQ(converter->getRect(1), (CRect{1, 1, 1, 1}));
    converter->clear();
    EXPECT_EQ(converter->getCount(), 0);
}

TEST(MaskToRectsTest, RandomMasksAreCoveredExactlyInOrder) {
    std::mt19937 random(20261217);
    for (int round = 0; round < 300; ++round) {
        const int32_t width = int32_t(random() % 17), height = int32_t(random() % 17);
        // Sparse, dense and blocky masks alike.
        const unsigned density = random() % 4;
        std::vector<uint8_t> bytes(size_t(width) * size_t(height));
        for (uint8_t& byte : bytes)
            byte = uint8_t(random() % 4 < density ? 1 + random() % 255 : 0);
        P<ByteMask> mask = make<ByteMask>(width, height, bytes);
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << width << " x " << height);
        expectExactCover(mask.get(), convert(mask.get()));
    }
}

TEST(MaskToRectsTest, ShapesDrawnByImageMagick) {
    const std::vector<std::string> drawings = {
        "circle 20,15 20,3",
        "ellipse 20,15 17,9 0,360",
        "polygon 2,28 20,1 38,28",
        "roundrectangle 3,3 36,26 8,8",
    };
    for (const std::string& drawing : drawings) {
        SCOPED_TRACE(drawing);
        std::string gray;
        if (!runProgram(
                {"convert", "-size", "40x30", "xc:black", "-fill", "white", "-draw", drawing, "-depth", "8", "gray:-"},
                gray))
            GTEST_SKIP() << "ImageMagick's convert is not available";
        ASSERT_EQ(gray.size(), 40u * 30u);
        P<ByteMask> mask = make<ByteMask>(40, 30, std::vector<uint8_t>(gray.begin(), gray.end()));
        std::vector<CRect> rects = convert(mask.get());
        EXPECT_GT(rects.size(), 1u);
        expectExactCover(mask.get(), rects);
    }
}
