#include "FreeDBTestSupport.h"

#include "freedb/CAudioCDInfo.h"
#include "freedb/CFreeDBDiscInfo.h"

#include <cddb/cddb.h>
#include <gtest/gtest.h>

using namespace freedb;
using tessel::P;

namespace {

struct Track {
    int start, pregap, length;
};

P<CFreeDBDiscInfo> discOf(const std::vector<Track>& tracks) {
    P<CFreeDBDiscInfo> disc = tessel::make<CFreeDBDiscInfo>();
    for (const Track& t : tracks)
        disc->addTrack(t.start, t.pregap, t.length);
    disc->computeDiscId();
    return disc;
}

// libcddb's own disc id for the same frame offsets and lead-out.
uint32_t libcddbId(const CFreeDBDiscInfo& disc, int leadOutFrames) {
    cddb_disc_t* cd = cddb_disc_new();
    for (int i = 0; i < disc.getTrackCount(); ++i) {
        cddb_track_t* track = cddb_track_new();
        cddb_track_set_frame_offset(track, disc.getTrackOffset(i));
        cddb_disc_add_track(cd, track);
    }
    cddb_disc_set_length(cd, unsigned(leadOutFrames / 75));
    cddb_disc_calc_discid(cd);
    const uint32_t id = cddb_disc_get_discid(cd);
    cddb_disc_destroy(cd);
    return id;
}

} // namespace

TEST(DiscIdTest, TheWorkedExample) {
    P<CFreeDBDiscInfo> disc = discOf({{0, 150, 22500}, {22500, 0, 13500}});
    EXPECT_EQ(disc->getTrackOffset(0), 150);
    EXPECT_EQ(disc->getTrackOffset(1), 22650);
    EXPECT_EQ(disc->getLengthSeconds(), 480);
    EXPECT_EQ(uint32_t(disc->getDiscId()), 0x0701e002u);
    EXPECT_EQ(disc->getTrackCount(), 2);
}

TEST(DiscIdTest, RealTablesOfContentsAgreeWithLibcddb) {
    // Track starts and lengths in frames as a drive reports them (start of track 1 at 0).
    const std::vector<std::vector<int>> albums = {
        {0, 17445, 32090, 50895, 68680, 85112, 102390, 117972, 137460, 152327, 170140, 186755, 203022},
        {0, 25665, 41525, 60965, 79402, 98580, 118107, 133450, 153570, 171950, 193880},
        {0, 336710},
        {0, 13970, 23555, 39000, 53430, 66905, 80695, 95020, 107785, 121310, 135710, 149130, 162925, 177402,
         190945, 205170, 219445, 232600, 246015, 260245, 274870, 289215, 301922},
    };
    for (const std::vector<int>& starts : albums) {
        std::vector<Track> tracks;
        for (size_t i = 0; i + 1 < starts.size(); ++i)
            tracks.push_back({starts[i], i == 0 ? 150 : 0, starts[i + 1] - starts[i]});
        P<CFreeDBDiscInfo> disc = discOf(tracks);
        const int leadOut = starts.back() + 150;
        EXPECT_EQ(uint32_t(disc->getDiscId()), libcddbId(*disc, leadOut)) << "tracks " << tracks.size();
        EXPECT_EQ(disc->getTrackCount(), int(tracks.size()));
        EXPECT_EQ(disc->getLengthSeconds(), (leadOut - 150) / 75);
    }
}

TEST(DiscIdTest, AddingATrackForgetsTheIdButKeepsTheOffsets) {
    P<CFreeDBDiscInfo> disc = discOf({{0, 150, 22500}, {22500, 0, 13500}});
    disc->addTrack(36000, 0, 7500);
    EXPECT_EQ(disc->getDiscId(), -1);
    EXPECT_EQ(disc->getTrackOffset(1), 22650);
    EXPECT_EQ(disc->getTrackCount(), 3);
    disc->computeDiscId();
    EXPECT_EQ(disc->getTrackOffset(2), 36150);
    EXPECT_NE(disc->getDiscId(), -1);
}

TEST(DiscIdTest, OneTrackAndAnUnusualFirstPregap) {
    // One track: its own pregap gives the offset and the end.
    P<CFreeDBDiscInfo> single = discOf({{0, 150, 75 * 60}});
    EXPECT_EQ(single->getTrackOffset(0), 150);
    EXPECT_EQ(single->getLengthSeconds(), 60);
    EXPECT_EQ(uint32_t(single->getDiscId()), libcddbId(*single, 150 + 75 * 60));
    EXPECT_EQ(uint32_t(single->getDiscId()) & 0xFF, 1u);

    // A first pregap of 182 moves only the first offset.
    P<CFreeDBDiscInfo> disc = discOf({{0, 182, 22500}, {22500, 0, 13500}});
    EXPECT_EQ(disc->getTrackOffset(0), 182);
    EXPECT_EQ(disc->getTrackOffset(1), 22650);
    EXPECT_EQ(disc->getLengthSeconds(), (36150 - 182) / 75);
    EXPECT_EQ(uint32_t(disc->getDiscId()), libcddbId(*disc, 36150));
}

TEST(DiscIdTest, AssignCopiesEverything) {
    P<CFreeDBDiscInfo> disc = discOf({{0, 150, 22500}, {22500, 0, 13500}});
    P<CFreeDBDiscInfo> copy = tessel::make<CFreeDBDiscInfo>();
    copy->addTrack(1, 2, 3);
    copy->assign(*disc);
    EXPECT_EQ(copy->getDiscId(), disc->getDiscId());
    EXPECT_EQ(copy->getTrackCount(), 2);
    EXPECT_EQ(copy->getTrackOffset(1), 22650);
    EXPECT_EQ(copy->getLengthSeconds(), 480);
}

TEST(AudioCDInfoTest, ACopyOwnsItsTrackRecords) {
    P<CAudioCDInfo> info = tessel::make<CAudioCDInfo>();
    info->title = freedbtest::text("Album");
    for (const char* name : {"One", "Two"}) {
        P<CAudioTrackInfo> track = tessel::make<CAudioTrackInfo>();
        track->title = freedbtest::text(name);
        info->tracks->add(track.get());
    }
    P<CAudioCDInfo> copy = tessel::make<CAudioCDInfo>(*info);
    ASSERT_EQ(copy->getTrackCount(), 2);
    copy->getTrack(0)->title = freedbtest::text("Changed");
    EXPECT_EQ(freedbtest::utf8(info->getTrack(0)->title), "One");
    EXPECT_EQ(freedbtest::utf8(copy->getTrack(1)->title), "Two");
    EXPECT_EQ(freedbtest::utf8(copy->title), "Album");
    EXPECT_EQ(copy->getTrack(2), nullptr);
}
