#include "GraphicsTestSupport.h"

#include "graphics/CGraphicBase.h"
#include "graphics/CXData.h"

#include "tessel/P.h"

#include <fstream>
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

using namespace graphics;

namespace {

class CountingListener : public IGraphicListener {
public:
    void onElementChanged(CGraphicBase*) override { ++calls; }
    int calls = 0;
};

class RemovingListener : public IGraphicListener {
public:
    void onElementChanged(CGraphicBase* element) override {
        ++calls;
        element->removeListener(later);
    }
    IGraphicListener* later = nullptr;
    int calls = 0;
};

} // namespace

TEST(GraphicBase, NewObjectDefaults) {
    tessel::P<CGraphicBase> base = tessel::make<CGraphicBase>();
    EXPECT_EQ(base->getFlags(), 0x001);
    EXPECT_TRUE(base->isVisible());
    EXPECT_EQ(base->getRotation(), 0);
    EXPECT_FALSE(base->isMirrored(0));
    EXPECT_EQ(base->getCursor(), -1);
}

TEST(GraphicBase, RotationFoldsIntoWholeDegreesAndNotifiesOnce) {
    tessel::P<CGraphicBase> base = tessel::make<CGraphicBase>();
    CountingListener listener;
    base->addListener(&listener);
    const struct {
        double in, out;
    } cases[] = {{360, 360}, {720, 360}, {-450, 270}, {-90, 270}, {45.7, 45}, {359.9, 359}};
    int expectedCalls = 0;
    for (const auto& c : cases) {
        base->setRotation(c.in);
        EXPECT_EQ(base->getRotation(), c.out) << c.in;
        EXPECT_EQ(listener.calls, ++expectedCalls) << c.in;
    }
    base->removeListener(&listener);
}

TEST(GraphicBase, ListenersAreToldInOrderAndMayRemoveLaterOnes) {
    tessel::P<CGraphicBase> base = tessel::make<CGraphicBase>();
    CountingListener twice, later;
    RemovingListener remover;
    remover.later = &later;
    base->addListener(&twice);
    base->addListener(&twice);
    base->addListener(&remover);
    base->addListener(&later);
    base->setVisible(true); // unchanged value still notifies
    EXPECT_EQ(twice.calls, 2);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(later.calls, 0);
    base->removeListener(&twice);
    EXPECT_FALSE(base->hasListener(&twice));
    base->setName("no notification");
    base->setFlags(0x20);
    base->setMirrored(1, true);
    EXPECT_EQ(remover.calls, 1);
    base->removeListener(&remover);
}

TEST(GraphicBase, FlagSettersGoThroughSetFlags) {
    struct Recording : CGraphicBase {
        void setFlags(int flags) override {
            seen.push_back(flags);
            CGraphicBase::setFlags(flags);
        }
        std::vector<int> seen;
    };
    tessel::P<Recording> base = tessel::make<Recording>();
    base->setSelected(true);
    base->setMovable(true);
    base->setEditable(true);
    base->clearFlagBits(0x001);
    EXPECT_EQ(base->seen, (std::vector<int>{0x003, 0x013, 0x033, 0x032}));
    EXPECT_TRUE(base->isSelected());
    EXPECT_TRUE(base->isMovable());
}

TEST(GraphicBase, TagsAreOrdinalAndOnlySetOnesCount) {
    tessel::P<CGraphicBase> a = tessel::make<CGraphicBase>();
    EXPECT_FALSE(a->hasTag("x"));
    EXPECT_EQ(a->getTags().size(), 0u);
    EXPECT_EQ(a->getTagsText(), "");
    a->addTag("b");
    a->addTag("a");
    a->addTag("A");
    EXPECT_EQ(a->getTagsText(), "A,a,b");
    a->removeTag("b");
    EXPECT_EQ(a->getTagsText(), "A,a");

    tessel::P<CGraphicBase> b = tessel::make<CGraphicBase>();
    tessel::P<CGraphicBase> c = tessel::make<CGraphicBase>();
    b->addTag("a");
    c->addTag("a");
    c->addTag("b");
    EXPECT_FALSE(b->hasSameTags(*c));
    c->removeTag("b");
    EXPECT_TRUE(b->hasSameTags(*c));
    tessel::P<CGraphicBase> unsetOnly1 = tessel::make<CGraphicBase>();
    tessel::P<CGraphicBase> unsetOnly2 = tessel::make<CGraphicBase>();
    unsetOnly1->hasTag("p");
    unsetOnly2->removeTag("q");
    EXPECT_TRUE(unsetOnly1->hasSameTags(*unsetOnly2));
    b->copyTagsFrom(*a);
    EXPECT_EQ(b->getTagsText(), "A,a");
}

TEST(GraphicBase, BoundingSizeFollowsTheRotation) {
    tessel::P<CGraphicBase> e = tessel::make<CGraphicBase>();
    e->setSize(SPoint(100, 50));
    e->setBoundingSize(30, 20);
    EXPECT_DOUBLE_EQ(e->getSize().x, 30);
    EXPECT_DOUBLE_EQ(e->getSize().y, 20);
    e->setBoundingSize(0.5, 0.5); // no lower limit on the axes
    EXPECT_DOUBLE_EQ(e->getSize().x, 0.5);

    e->setRotation(90);
    e->setBoundingSize(30, 20);
    EXPECT_NEAR(e->getSize().x, 20, 1e-9);
    EXPECT_NEAR(e->getSize().y, 30, 1e-9);

    e->setRotation(45);
    e->setSize(SPoint(100, 100));
    const SPoint bounds = e->getBoundingSize();
    EXPECT_NEAR(bounds.x, 141.42, 0.01);
    e->setBoundingSize(bounds.x, bounds.y);
    EXPECT_NEAR(e->getSize().x, 100, 1e-6);
    EXPECT_NEAR(e->getSize().y, 100, 1e-6);
    e->setBoundingSize(0.5, 0.5);
    EXPECT_DOUBLE_EQ(e->getSize().x, 1);
    EXPECT_DOUBLE_EQ(e->getSize().y, 1);
    EXPECT_TRUE(e->isRotatedOffAxis());
}

TEST(GraphicBase, GeometryAndTransformation) {
    tessel::P<CGraphicBase> e = tessel::make<CGraphicBase>();
    e->setSize(SPoint(20, 10));
    e->setTopLeft(0, 0);
    EXPECT_DOUBLE_EQ(e->getCentre().x, 10);
    EXPECT_DOUBLE_EQ(e->getCentre().y, 5);
    e->setRotation(90);
    const SHandlePoints corners = e->getHandlePoints();
    EXPECT_NEAR(corners.getPoint(0).x, 15, 1e-9); // top-left turned clockwise
    EXPECT_NEAR(corners.getPoint(0).y, -5, 1e-9);
    const SRect bounds = e->getBoundingRect();
    EXPECT_NEAR(bounds.x, 5, 1e-9);
    EXPECT_NEAR(bounds.width, 10, 1e-9);

    e->transform(SMatrix::translation(100, 50));
    EXPECT_NEAR(e->getCentre().x, 110, 1e-9);
    EXPECT_NEAR(e->getCentre().y, 55, 1e-9);
    EXPECT_NEAR(e->getSize().x, 20, 1e-9);
    EXPECT_NEAR(e->getSize().y, 10, 1e-9);
    EXPECT_EQ(e->getRotation(), 90);
}

TEST(XDatas, ValuesDefaultsAndRemoval) {
    tessel::P<CXDatas> data = tessel::make<CXDatas>();
    EXPECT_TRUE(data->isEmpty());
    data->setInt("n", 7);
    data->setString("s", "text");
    data->setRect("r", SRect(1, 2, 3, 4));
    data->setRect("flat", SRect(0, 2, 3, 4)); // empty: any field 0
    EXPECT_EQ(data->getInt("n"), 7);
    EXPECT_EQ(data->getInt("s"), 0);
    EXPECT_EQ(data->getString("n"), "");
    EXPECT_DOUBLE_EQ(data->getRect("r").height, 4);
    EXPECT_FALSE(data->has("flat"));
    data->setString("s", "");
    EXPECT_FALSE(data->has("s"));
    const wxArrayString keys = data->getKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], "n");
    EXPECT_EQ(keys[1], "r");
    data->remove("n");
    data->remove("r");
    EXPECT_TRUE(data->isEmpty());
}

TEST(XDatas, ClonesShareNoValues) {
    tessel::P<CXDatas> data = tessel::make<CXDatas>();
    data->setString("k", "one");
    tessel::P<CXDatas> copy = data->clone();
    copy->setString("k", "two");
    EXPECT_EQ(data->getString("k"), "one");
    EXPECT_EQ(copy->getString("k"), "two");
    EXPECT_TRUE(CXData::createByTypeName("INT") == nullptr);
    EXPECT_TRUE(asIntXData(CXData::createByTypeName("int").get()) != nullptr);
    EXPECT_TRUE(asIntXData(CXData::createByTypeName("rect").get()) == nullptr);
}

TEST(XDatas, ReadingLetsLaterChildrenWinAndSkipsUnknownTypes) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "xdata");
    auto* a1 = new wxXmlNode(&root, wxXML_ELEMENT_NODE, "a");
    a1->AddAttribute("type", "int");
    a1->AddAttribute("value", "5");
    auto* b = new wxXmlNode(wxXML_ELEMENT_NODE, "b");
    b->AddAttribute("type", "colour");
    a1->SetNext(b);
    auto* a2 = new wxXmlNode(wxXML_ELEMENT_NODE, "a");
    a2->AddAttribute("type", "string");
    a2->AddAttribute("value", "the text");
    b->SetNext(a2);
    tessel::P<CXDatas> data = tessel::make<CXDatas>();
    data->setInt("kept", 3);
    data->readXml(&root, nullptr);
    EXPECT_EQ(data->getString("a"), "the text");
    EXPECT_EQ(data->getInt("a"), 0);
    EXPECT_FALSE(data->has("b"));
    EXPECT_EQ(data->getInt("kept"), 3);
}

// The written extra data is well-formed XML for xmllint, reads back the same, and a key
// that is no XML name is left out.
TEST(XDatas, WrittenXmlPassesXmllintAndReadsBack) {
    if (!graphicstest::haveTool("/usr/bin/xmllint"))
        GTEST_SKIP() << "xmllint is missing";
    tessel::P<CXDatas> data = tessel::make<CXDatas>();
    data->setInt("count", -12);
    data->setRect("area", SRect(1.5, 2, 3, 4e6));
    data->setString("title", "a < b & \"c\"");
    data->setString("two words", "lost");
    data->setString("", "lost too");
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "page");
    document.SetRoot(root);
    {
        wxLogNull quiet;
        data->writeXml(root, nullptr);
    }
    graphicstest::TempFolder folder;
    const std::string path = folder.file("xdata.xml");
    ASSERT_TRUE(document.Save(path));
    EXPECT_EQ(graphicstest::runTool({"xmllint", "--noout", path}), 0);

    wxXmlDocument reread;
    ASSERT_TRUE(reread.Load(path));
    tessel::P<CXDatas> back = tessel::make<CXDatas>();
    back->readXml(reread.GetRoot(), nullptr);
    EXPECT_EQ(back->getKeys().size(), 3u);
    EXPECT_EQ(back->getInt("count"), -12);
    EXPECT_DOUBLE_EQ(back->getRect("area").height, 4e6);
    EXPECT_EQ(back->getString("title"), "a < b & \"c\"");

    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<count type=\"int\" value=\"-12\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("height=\"4e+06\""), std::string::npos) << text;
}
