#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/gui/CLayoutGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::gui;

namespace {

// Records what the group asks of it.
class RecordingStrategy : public CObject, public virtual ILayoutStrategy {
public:
    std::vector<std::string> calls;
    std::vector<ILayoutClient*> clients;
    CPoint placedAt{-1, -1};
    CRect laidOut{-1, -1, -1, -1};
    SSizeHint changedHint;
    SSizeHint answer{40, 30, false, true};

    void setClient(ILayoutClient* client) override {
        calls.push_back("setClient");
        clients.push_back(client);
    }
    void reset() override { calls.push_back("reset"); }
    bool updateStep(bool) override {
        calls.push_back("updateStep");
        return false;
    }
    void apply() override { calls.push_back("apply"); }
    void place(const CPoint& origin) override {
        calls.push_back("place");
        placedAt = origin;
    }
    void hintChanged(const SSizeHint& hint) override {
        calls.push_back("hintChanged");
        changedHint = hint;
    }
    SSizeHint computeHint(int32_t) override {
        calls.push_back("computeHint");
        return answer;
    }
    bool needsLayout() override { return true; }
    void constrain(SSizeHint& hint) override {
        calls.push_back("constrain");
        hint.width = std::min(hint.width, 100);
    }
    void layOut(const CRect& area) override {
        calls.push_back("layOut");
        laidOut = area;
    }
};

P<CLayoutGroup> named(const char16_t* name) {
    P<CLayoutGroup> group = make<CLayoutGroup>();
    group->setName(name);
    return group;
}

std::vector<ILayoutItem*> itemsOf(ILayoutGroup* group) {
    std::vector<ILayoutItem*> items;
    for (int32_t i = 0; i < group->getItemCount(); ++i)
        items.push_back(group->getItem(i).get());
    return items;
}

} // namespace

TEST(LayoutGroupTest, InsertPlacesBeforeOrAppends) {
    P<CLayoutGroup> group = make<CLayoutGroup>();
    P<CLayoutGroup> a = named(u"a"), b = named(u"b"), c = named(u"c"), stranger = named(u"x");
    group->insertItem(a.get(), nullptr);
    group->insertItem(b.get(), stranger.get());
    group->insertItem(c.get(), a.get());
    EXPECT_EQ(itemsOf(group.get()), (std::vector<ILayoutItem*>{c.get(), a.get(), b.get()}));
    EXPECT_EQ(a->getParentGroup(), static_cast<ILayoutGroup*>(group.get()));
    group->insertItem(a.get(), nullptr);
    EXPECT_EQ(itemsOf(group.get()), (std::vector<ILayoutItem*>{c.get(), a.get(), b.get(), a.get()}));
    EXPECT_TRUE(group->removeItem(a.get()));
    EXPECT_EQ(itemsOf(group.get()), (std::vector<ILayoutItem*>{c.get(), b.get(), a.get()}));
    EXPECT_FALSE(group->removeItem(stranger.get()));
}

TEST(LayoutGroupTest, MissingItemsAndIndexesOutsideTheListAreRefused) {
    P<CLayoutGroup> group = make<CLayoutGroup>();
    P<CLayoutGroup> a = named(u"a");
    group->insertItem(a.get(), nullptr);
    EXPECT_THROW(group->insertItem(nullptr, nullptr), CInvalidArgError);
    EXPECT_FALSE(group->removeItem(nullptr));
    for (const int32_t index : {-1, 1, 1000})
        EXPECT_THROW(group->getItem(index), CInvalidArgError) << index;
    EXPECT_EQ(itemsOf(group.get()), std::vector<ILayoutItem*>{a.get()});
}

TEST(LayoutGroupTest, InsertingDoesNotTakeTheItemFromItsOldGroup) {
    P<CLayoutGroup> first = make<CLayoutGroup>(), second = make<CLayoutGroup>();
    P<CLayoutGroup> item = named(u"item");
    first->insertItem(item.get(), nullptr);
    second->insertItem(item.get(), nullptr);
    EXPECT_EQ(first->getItemCount(), 1);
    EXPECT_EQ(item->getParentGroup(), static_cast<ILayoutGroup*>(second.get()));
    // The old group clears only a parent link that is its own.
    first->removeItem(item.get());
    EXPECT_EQ(item->getParentGroup(), static_cast<ILayoutGroup*>(second.get()));
    item->leaveParentGroup();
    EXPECT_EQ(second->getItemCount(), 0);
    EXPECT_EQ(item->getParentGroup(), nullptr);
}

TEST(LayoutGroupTest, InvalidateClearsHintFlagsAndLayoutSetsThemAgain) {
    P<CLayoutGroup> group = make<CLayoutGroup>();
    P<CLayoutGroup> inner = named(u"inner");
    group->insertItem(inner.get(), nullptr);
    group->setRect({5, 6, 70, 80});
    inner->setRect({1, 2, 3, 4});
    group->invalidateLayout();
    EXPECT_EQ(group->getSizeHint(), (SSizeHint{0, 0, false, false}));
    EXPECT_FALSE(inner->getSizeHint().fixedWidth);
    group->doLayout();
    EXPECT_EQ(group->getSizeHint(), (SSizeHint{70, 80, true, true}));
    EXPECT_EQ(group->getRect(), (CRect{5, 6, 70, 80}));
    // Placed at its own position with its hinted size, which it never got.
    EXPECT_EQ(inner->getRect(), (CRect{1, 2, 0, 0}));
}

TEST(LayoutGroupTest, FindItemLooksIntoSubgroupsOnlyWithTheFlag) {
    P<CLayoutGroup> root = make<CLayoutGroup>();
    P<CLayoutGroup> first = named(u"first"), second = named(u"second");
    P<CLayoutGroup> deepInFirst = named(u"deep"), deepInSecond = named(u"deep");
    root->insertItem(first.get(), nullptr);
    root->insertItem(second.get(), nullptr);
    first->insertItem(deepInFirst.get(), nullptr);
    second->insertItem(deepInSecond.get(), nullptr);
    EXPECT_EQ(root->findItem(u"deep", false).get(), nullptr);
    EXPECT_EQ(root->findItem(u"deep", true).get(), static_cast<ILayoutItem*>(deepInFirst.get()));
    EXPECT_EQ(root->findItem(u"second", true).get(), static_cast<ILayoutItem*>(second.get()));
    EXPECT_EQ(root->findItem(u"none", true).get(), nullptr);
}

TEST(LayoutGroupTest, UngroupAppendsTheInnerItemsInOrder) {
    P<CLayoutGroup> root = make<CLayoutGroup>(), target = make<CLayoutGroup>();
    P<CLayoutGroup> before = named(u"before");
    root->insertItem(before.get(), nullptr);
    P<ILayoutGroup> inner = root->createGroup(nullptr, nullptr, before.get());
    EXPECT_EQ(inner->getParentGroup(), static_cast<ILayoutGroup*>(root.get()));
    P<CLayoutGroup> x = named(u"x"), y = named(u"y");
    inner->insertItem(x.get(), nullptr);
    inner->insertItem(y.get(), nullptr);
    EXPECT_EQ(itemsOf(root.get()), (std::vector<ILayoutItem*>{inner.get(), before.get()}));

    EXPECT_TRUE(root->ungroup(inner.get(), nullptr));
    EXPECT_EQ(itemsOf(root.get()), (std::vector<ILayoutItem*>{before.get(), x.get(), y.get()}));
    EXPECT_EQ(x->getParentGroup(), static_cast<ILayoutGroup*>(root.get()));
    EXPECT_EQ(inner->getParentGroup(), nullptr);
    EXPECT_FALSE(root->ungroup(inner.get(), target.get()));
    EXPECT_EQ(target->getItemCount(), 0);
}

TEST(LayoutGroupTest, RemoveAllItemsLeavesThemWithoutParent) {
    P<CLayoutGroup> group = make<CLayoutGroup>();
    P<CLayoutGroup> a = named(u"a"), b = named(u"b");
    group->insertItem(a.get(), nullptr);
    group->insertItem(b.get(), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 2);
    group->removeAllItems();
    EXPECT_EQ(group->getItemCount(), 0);
    EXPECT_EQ(a->getParentGroup(), nullptr);
    EXPECT_EQ(b->getParentGroup(), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST(LayoutGroupTest, DestroyedGroupLetsItsItemsGo) {
    P<CLayoutGroup> item = named(u"item");
    {
        P<CLayoutGroup> group = make<CLayoutGroup>();
        group->insertItem(item.get(), nullptr);
    }
    EXPECT_EQ(item->getParentGroup(), nullptr);
    EXPECT_EQ(item->getReferenceCount(), 1);
}

TEST(LayoutGroupTest, StrategyIsAttachedDetachedAndDrivesTheLayout) {
    P<RecordingStrategy> first = make<RecordingStrategy>(), second = make<RecordingStrategy>();
    P<CLayoutGroup> group = make<CLayoutGroup>();
    group->setLayoutStrategy(first.get());
    ASSERT_EQ(first->clients.size(), 1u);
    EXPECT_EQ(first->clients[0], static_cast<ILayoutClient*>(group.get()));
    group->setLayoutStrategy(second.get());
    EXPECT_EQ(first->clients.back(), nullptr);
    EXPECT_EQ(group->getLayoutStrategy().get(), static_cast<ILayoutStrategy*>(second.get()));

    group->setRect({10, 20, 300, 200});
    group->doLayout();
    EXPECT_EQ(second->laidOut, (CRect{10, 20, 300, 200}));
    group->setSizeHint({50, 60, true, false});
    EXPECT_EQ(second->changedHint, (SSizeHint{50, 60, true, false}));
    group->place({7, 8});
    EXPECT_EQ(second->placedAt, (CPoint{7, 8}));
    EXPECT_EQ(group->getRect(), (CRect{7, 8, 50, 60}));
    EXPECT_EQ(group->computeSizeHint(1), (SSizeHint{40, 30, false, true}));
    EXPECT_EQ(group->constrainSize({500, 20}), (CSize{100, 20}));
    EXPECT_TRUE(group->needsLayout());
    group->invalidateLayout();
    EXPECT_EQ(second->calls.back(), "reset");
    group->applyLayout();
    EXPECT_EQ(second->calls.back(), "apply");

    second->calls.clear();
    group.reset();
    EXPECT_EQ(second->calls, std::vector<std::string>{"setClient"});
    EXPECT_EQ(second->clients.back(), nullptr);
}

TEST(LayoutGroupTest, WithoutStrategyTheHintIsEmptyAndFixed) {
    P<CLayoutGroup> group = make<CLayoutGroup>();
    EXPECT_EQ(group->computeSizeHint(0), (SSizeHint{0, 0, true, true}));
    EXPECT_FALSE(group->needsLayout());
    EXPECT_EQ(group->constrainSize({500, 20}), (CSize{500, 20}));
}
