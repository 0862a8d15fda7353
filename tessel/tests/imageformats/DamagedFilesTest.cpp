#include "FormatTestSupport.h"

#include "tessel/gui/format/gif/CGIFImageLoader.h"
#include "tessel/gui/format/mng/CMNGLoader.h"

using namespace tessel;
using namespace tessel::gui;

namespace {

// Loads every truncation and every single-byte change of a file; each must load or fail
// with one of our errors, never crash or hang.
// The width and height bytes of the header chunks of a PNG, JNG or MNG file: changed, they
// only ask for large images, which the bound tests cover.
std::vector<bool> sizeFields(const std::string& file) {
    std::vector<bool> fields(file.size(), false);
    size_t at = 8;
    for (const Chunk& chunk : chunksOf(file)) {
        if (chunk.type == "IHDR" || chunk.type == "JHDR" || chunk.type == "MHDR")
            for (size_t i = at + 8; i < at + 16 && i < file.size(); ++i)
                fields[i] = true;
        at += 12 + chunk.data.size();
    }
    return fields;
}

template <class Load> void tryDamaged(const std::string& file, Load load, const std::vector<bool>& keep = {}) {
    for (size_t length = 0; length < file.size(); ++length) {
        try {
            load(file.substr(0, length));
        } catch (const CException&) {
        }
    }
    for (size_t at = 0; at < file.size(); ++at) {
        if (at < keep.size() && keep[at])
            continue;
        std::string changed = file;
        changed[at] = char(changed[at] ^ 0xFF);
        try {
            load(changed);
        } catch (const CException&) {
        }
    }
}

TEST(DamagedFilesTest, MngLoaderSurvivesTruncationAndChangedBytes) {
    P<format::mng::CMNGLoader> loader = make<format::mng::CMNGLoader>();
    for (const char* name : {"still.png", "anim.mng", "alpha.jng"}) {
        SCOPED_TRACE(name);
        tryDamaged(
            readFixture(name),
            [&](const std::string& bytes) {
                if (P<IAnimation> animation =
                        loader->asAnimationLoader()->tryLoad(bytesStream(bytes).get(), nullptr, false)) {
                    P<IAnimationState> state = animation->createState();
                    for (int i = 0; i < 4 && state->nextFrame(); ++i)
                        state->getFrameImage();
                }
            },
            sizeFields(readFixture(name)));
    }
}

TEST(DamagedFilesTest, GifLoaderSurvivesTruncationAndChangedBytes) {
    P<format::gif::CGIFImageLoader> loader = make<format::gif::CGIFImageLoader>();
    tryDamaged(readFixture("interlaced.gif"), [&](const std::string& bytes) {
        loader->tryLoad(bytesStream(bytes, "file:///x/a.gif").get(), nullptr, false);
    });
}

} // namespace
