#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CInt.h"
#include "tessel/CObservableValueList.h"
#include "tessel/IString.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessel;

namespace {

// Logs every notification as "<listener>:<event>(<name>) ".
class Listener : public CObject, public virtual IValueListListener {
public:
    Listener(char name, std::string* log, int* destroyed = nullptr)
        : m_name(name), m_log(log), m_destroyed(destroyed) {}
    ~Listener() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    void valueChanged(IObservableValueList* list, const String& name) override { record(list, "changed", name); }
    void valueAdded(IObservableValueList* list, const String& name) override { record(list, "added", name); }
    void valueRemoved(IObservableValueList* list, const String& name) override { record(list, "removed", name); }
    void valuesCleared(IObservableValueList* list) override { record(list, "cleared", String(u"")); }

    IObservableValueList* expectedList = nullptr;
    bool removeSelf = false;

private:
    void record(IObservableValueList* list, const char* event, const String& name) {
        EXPECT_EQ(list, expectedList);
        *m_log += std::string(1, m_name) + ":" + event + "(" + textOf(name) + ") ";
        if (removeSelf)
            list->removeListener(this);
    }

    char m_name;
    std::string* m_log;
    int* m_destroyed;
};

class ObservableValueListTest : public ::testing::Test {
protected:
    P<Listener> listener(char name) {
        P<Listener> l = make<Listener>(name, &log);
        l->expectedList = list.get();
        return l;
    }

    std::string log;
    P<CObservableValueList> list = make<CObservableValueList>(false);
};

TEST_F(ObservableValueListTest, SetRemoveAndClearNotifyLastAddedFirst) {
    P<Listener> l1 = listener('1'), l2 = listener('2');
    list->addListener(l1.get());
    list->addFrailListener(l2.get());
    P<CInt> one = make<CInt>(1), two = make<CInt>(2);

    EXPECT_TRUE(list->setValue(u"a", one.get()));
    EXPECT_EQ(log, "2:added(a) 1:added(a) ");
    log.clear();
    EXPECT_FALSE(list->setValue(u"A", two.get())); // names ignore case here
    EXPECT_EQ(log, "2:changed(A) 1:changed(A) ");
    EXPECT_EQ(list->getInt(u"a", 0), 2);

    log.clear();
    EXPECT_FALSE(list->remove(u"zzz"));
    EXPECT_EQ(log, "");
    EXPECT_TRUE(list->remove(u"a"));
    EXPECT_EQ(log, "2:removed(a) 1:removed(a) ");
    EXPECT_FALSE(list->contains(u"a"));

    log.clear();
    list->clear();
    EXPECT_EQ(log, "2:cleared() 1:cleared() ");
    list->removeListener(l2.get());
}

TEST_F(ObservableValueListTest, TypedSettersAndAssignNotifyNobody) {
    P<Listener> l = listener('l');
    list->addListener(l.get());
    EXPECT_TRUE(list->setInt(u"a", 5));
    EXPECT_FALSE(list->setInt(u"a", 6));
    list->setDouble(u"d", 1.5);
    list->setBool(u"b", true);
    list->setString(u"s", String(u"text"));
    list->setInt64(u"i", 7);
    list->setFloat(u"f", 2.5f);
    list->setObject(u"o", make<CInt>(3).get());
    EXPECT_EQ(list->getInt(u"a", 0), 6);
    EXPECT_EQ(list->getDouble(u"d", 0), 1.5);
    EXPECT_TRUE(list->getBool(u"b", false));
    EXPECT_EQ(textOf(list->getString(u"s", String())), "text");

    P<CValueList> other = make<CValueList>(false);
    other->setInt(u"x", 9);
    list->assign(*other);
    EXPECT_EQ(list->getInt(u"x", 0), 9);
    EXPECT_FALSE(list->contains(u"a"));

    P<CObservableValueList> observed = make<CObservableValueList>(false);
    observed->setInt(u"y", 4);
    IObservableValueList& self = list->assign(static_cast<IObservableValueList&>(*observed));
    EXPECT_EQ(&self, static_cast<IObservableValueList*>(list.get()));
    EXPECT_EQ(list->getInt(u"y", 0), 4);
    EXPECT_EQ(log, "");
}

TEST_F(ObservableValueListTest, ListenersRemovingThemselvesDuringAPass) {
    P<Listener> a = listener('a'), b = listener('b'), c = listener('c');
    list->addFrailListener(a.get());
    list->addFrailListener(b.get());
    list->addFrailListener(c.get());
    b->removeSelf = true;
    list->setInt(u"n", 1);
    list->setValue(u"n", make<CInt>(2).get());
    EXPECT_EQ(log, "c:changed(n) b:changed(n) a:changed(n) ");
    log.clear();
    // The last one leaving as well: nobody is called twice or passed over.
    c->removeSelf = true;
    list->remove(u"n");
    EXPECT_EQ(log, "c:removed(n) a:removed(n) ");
    log.clear();
    list->clear();
    EXPECT_EQ(log, "a:cleared() ");
    list->removeListener(a.get());
}

TEST_F(ObservableValueListTest, OwningAndWeakEntriesOfOneListener) {
    int destroyed = 0;
    Listener* l = new Listener('x', &log, &destroyed);
    l->expectedList = list.get();
    list->addListener(adopt(l).get()); // the list holds the only reference
    list->addFrailListener(l);
    list->setValue(u"k", nullptr);
    EXPECT_EQ(log, "x:added(k) x:added(k) ");
    P<Listener> keep(l);
    EXPECT_TRUE(list->removeListener(l)); // the owning entry, the first one
    EXPECT_EQ(l->getReferenceCount(), 1);
    log.clear();
    list->setValue(u"k", nullptr);
    EXPECT_EQ(log, "x:changed(k) ");
    EXPECT_TRUE(list->removeListener(l));
    EXPECT_FALSE(list->removeListener(l));
    keep = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_THROW(list->addListener(nullptr), CInvalidArgError);
}

TEST_F(ObservableValueListTest, CloneHasTheValuesAndNoListeners) {
    P<Listener> l = listener('l');
    list->addListener(l.get());
    list->setInt(u"Width", 640);
    P<IValueList> copy = list->clone();
    auto* observable = dynamic_cast<CObservableValueList*>(copy.get());
    ASSERT_NE(observable, nullptr);
    EXPECT_EQ(copy->getInt(u"width", 0), 640);
    EXPECT_FALSE(copy->isCaseSensitive());
    copy->setValue(u"Height", make<CInt>(480).get());
    copy->remove(u"Width");
    copy->clear();
    EXPECT_EQ(log, "");
    EXPECT_EQ(list->getInt(u"Width", 0), 640); // the copy's changes stay apart
    EXPECT_FALSE(list->contains(u"Height"));
}

TEST_F(ObservableValueListTest, NameEnumerationOutlivesTheList) {
    list->setInt(u"a", 1);
    list->setInt(u"b", 2);
    P<IConstEnum> names = list->getNameEnum();
    list = nullptr;
    int count = 0;
    while (names->hasMoreElements()) {
        names->next();
        ++count;
    }
    EXPECT_EQ(count, 2);
}

TEST(ObservableValueListCaseTest, CaseSensitiveNamesStayApart) {
    P<CObservableValueList> list = make<CObservableValueList>(true);
    EXPECT_TRUE(list->isCaseSensitive());
    EXPECT_TRUE(list->setInt(u"a", 1));
    EXPECT_TRUE(list->setValue(u"A", make<CInt>(2).get()));
    EXPECT_EQ(list->getInt(u"a", 0), 1);
    EXPECT_EQ(list->getInt(u"A", 0), 2);
}

} // namespace
