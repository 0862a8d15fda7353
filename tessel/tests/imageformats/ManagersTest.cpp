#include "FormatTestSupport.h"

#include "tessel/gui/CAnimationManager.h"
#include "tessel/gui/CImageAnimationLoader.h"
#include "tessel/gui/CImageManager.h"
#include "tessel/gui/format/gif/CGIFImageLoader.h"
#include "tessel/gui/format/jpg/CJPGLoader.h"
#include "tessel/gui/format/mng/CMNGLoader.h"
#include "tessel/gui/format/svg/CSvgLoader.h"

using namespace tessel;
using namespace tessel::gui;

namespace {

// The managers as the application fills them: every format by URI and by content.
TEST(ImageFormatManagersTest, EveryFormatLoadsByUriAndStream) {
    P<format::mng::CMNGLoader> mng = make<format::mng::CMNGLoader>();
    P<CImageManager> images = make<CImageManager>();
    images->addLoader(mng->asImageLoader());
    images->addLoader(make<format::gif::CGIFImageLoader>().get());
    images->addLoader(make<format::jpg::CJPGLoader>().get());
    images->addLoader(make<format::svg::CSvgLoader>().get());
    P<CAnimationManager> animations = make<CAnimationManager>();
    animations->addLoader(mng->asAnimationLoader());
    animations->addLoader(make<CImageAnimationLoader>(make<format::gif::CGIFImageLoader>().get()).get());

    TempFolder folder;
    const std::string svg = folder.write("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='7' "
                                                        "height='5'><circle cx='3' cy='2' r='2'/></svg>");
    const struct {
        std::string path;
        int width;
        int height;
    } cases[] = {
        {fixturePath("still.png"), 3, 2},
        {fixturePath("alpha.jng"), 6, 4},
        {fixturePath("interlaced.gif"), 3, 10},
        {fixturePath("color.jpg"), 16, 16},
        {svg, 7, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        P<IImage> byUri = images->load(CURI(String(("file://" + c.path).c_str())), nullptr, false);
        ASSERT_TRUE(byUri);
        EXPECT_EQ(byUri->getSize().width, c.width);
        EXPECT_EQ(byUri->getSize().height, c.height);
        std::ifstream in(c.path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        P<IImage> byStream = images->load(bytesStream(bytes, "file://" + c.path).get(), nullptr, false);
        ASSERT_TRUE(byStream);
        EXPECT_EQ(byStream->getSize().height, c.height);
    }
    for (const char* name : {"anim.mng", "still.png", "interlaced.gif"}) {
        SCOPED_TRACE(name);
        P<IAnimation> animation =
            animations->load(CURI(String(("file://" + fixturePath(name)).c_str())), nullptr, false);
        ASSERT_TRUE(animation);
        EXPECT_TRUE(animation->createState()->getFrameImage());
    }
}

} // namespace
