#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/PFrail.h"
#include "tessel/cast.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;

namespace ns {

struct IFoo : virtual IBase {
    virtual int foo() = 0;
};
struct IBar : virtual IBase {
    virtual int bar() = 0;
};
struct IBaz : virtual IBase {
    virtual int baz() = 0;
};

// Counts its destructions in a caller's counter.
class Tracked : public CObject, public virtual IFoo {
public:
    explicit Tracked(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Tracked() override {
        if (m_destroyed)
            ++*m_destroyed;
    }
    int foo() override { return 1; }

private:
    int* m_destroyed;
};

class A : public CObject {};
class B : public CObject {};
class C : public CObject {};

class Bar : public CObject, public virtual IBar {
public:
    int bar() override { return 2; }
};

class Baz : public CObject, public virtual IBaz {
public:
    int baz() override { return 3; }
};

// Answers the cast hook as it is told: refuse, name a delegate, name a chain.
class Hooked : public CObject, public virtual IFoo {
public:
    bool refuse = false;
    IBase* delegate = nullptr;
    SDelegateChain* chain = nullptr;

    int foo() override { return 4; }
    bool queryDelegate(const std::type_info&, IBase*& outDelegate, SDelegateChain*& outChain) override {
        outDelegate = delegate;
        outChain = chain;
        return !refuse;
    }
};

// Takes and drops a counted pointer to itself while it is destroyed.
class SelfReferencing : public CObject {
public:
    explicit SelfReferencing(int* destroyed) : m_destroyed(destroyed) {}
    ~SelfReferencing() override {
        P<SelfReferencing> self(this);
        self = nullptr;
        ++*m_destroyed;
    }

private:
    int* m_destroyed;
};

} // namespace ns

namespace {

using ns::Tracked;

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

struct PointerCase {
    const char* name;
    // Starts with the test holding the object's only reference and must leave it so.
    std::function<void(Tracked* object)> run;
};

TEST(CountedPointerTest, EveryOperationKeepsTheBalance) {
    const std::vector<PointerCase> cases = {
        {"plain pointer adds a reference",
         [](Tracked* o) {
             P<Tracked> p(o);
             EXPECT_EQ(count(o), 2);
         }},
        {"copy adds a reference",
         [](Tracked* o) {
             P<Tracked> a(o);
             P<Tracked> b(a);
             EXPECT_EQ(count(o), 3);
             P<Tracked> c;
             c = b;
             EXPECT_EQ(count(o), 4);
         }},
        {"self-assignment keeps the object",
         [](Tracked* o) {
             P<Tracked> a(o);
             P<Tracked>& alias = a;
             a = alias;
             EXPECT_EQ(count(o), 2);
             EXPECT_EQ(a.get(), o);
         }},
        {"move takes over and empties the source",
         [](Tracked* o) {
             P<Tracked> a(o);
             P<Tracked> b(std::move(a));
             EXPECT_EQ(a.get(), nullptr);
             EXPECT_EQ(count(o), 2);
             P<Tracked> c;
             c = std::move(b);
             EXPECT_EQ(b.get(), nullptr);
             EXPECT_EQ(count(o), 2);
         }},
        {"converting move lands on the interface part",
         [](Tracked* o) {
             P<Tracked> a(o);
             P<ns::IFoo> f(std::move(a));
             EXPECT_EQ(a.get(), nullptr);
             EXPECT_EQ(f.get(), static_cast<ns::IFoo*>(o));
             EXPECT_EQ(count(o), 2);
             P<IBase> b;
             b = std::move(f);
             EXPECT_EQ(count(o), 2);
             EXPECT_EQ(b.get(), static_cast<IBase*>(o));
         }},
        {"converting copy adds a reference",
         [](Tracked* o) {
             P<Tracked> a(o);
             P<ns::IFoo> f(a);
             EXPECT_EQ(count(o), 3);
         }},
        {"weak frail pointer neither holds nor releases",
         [](Tracked* o) {
             PFrail<Tracked> weak(o);
             EXPECT_FALSE(weak.isOwning());
             EXPECT_EQ(count(o), 1);
             PFrail<Tracked> copy(weak);
             EXPECT_EQ(count(o), 1);
         }},
        {"owning frail pointer holds and releases",
         [](Tracked* o) {
             P<Tracked> p(o);
             PFrail<Tracked> owning(p);
             EXPECT_TRUE(owning.isOwning());
             EXPECT_EQ(count(o), 3);
             PFrail<Tracked> copy(owning);
             EXPECT_EQ(count(o), 4);
             PFrail<Tracked> weak(o);
             copy = weak;
             EXPECT_EQ(count(o), 3);
             weak = owning;
             EXPECT_EQ(count(o), 4);
             weak = weak;
             EXPECT_EQ(count(o), 4);
         }},
        {"moving frail pointers keeps their kind",
         [](Tracked* o) {
             PFrail<Tracked> owning(o, true);
             PFrail<Tracked> moved(std::move(owning));
             EXPECT_EQ(owning.get(), nullptr);
             EXPECT_TRUE(moved.isOwning());
             EXPECT_EQ(count(o), 2);
             PFrail<Tracked> weak(o);
             PFrail<Tracked> target(o, true);
             target = std::move(weak);
             EXPECT_FALSE(target.isOwning());
             EXPECT_EQ(count(o), 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        P<Tracked> holder = adopt(new Tracked(&destroyed));
        c.run(holder.get());
        EXPECT_EQ(count(holder.get()), 1);
        EXPECT_EQ(destroyed, 0);
        holder = nullptr;
        EXPECT_EQ(destroyed, 1);
    }
}

TEST(CountedPointerTest, AdoptTakesTheFirstReference) {
    int destroyed = 0;
    auto* raw = new Tracked(&destroyed);
    EXPECT_EQ(count(raw), 1);
    {
        P<Tracked> p = adopt(raw);
        EXPECT_EQ(count(raw), 1);
        P<Tracked> copy = p;
        p = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);

    P<Tracked> made = make<Tracked>(&destroyed);
    EXPECT_EQ(count(made.get()), 1);
    made.adoptObject(new Tracked(&destroyed));
    EXPECT_EQ(destroyed, 2);
}

TEST(CountedPointerTest, DestructorTakingItselfDestroysOnce) {
    int destroyed = 0;
    P<ns::SelfReferencing> p = make<ns::SelfReferencing>(&destroyed);
    p = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(CastTest, NoneStaysNone) {
    EXPECT_EQ(queryCast<ns::IFoo>(static_cast<IBase*>(nullptr)), nullptr);
    EXPECT_EQ(checkedCast<ns::IFoo>(static_cast<IBase*>(nullptr)), nullptr);
    EXPECT_NO_THROW(checkedCast<ns::IFoo>(static_cast<ns::Bar*>(nullptr)));
}

TEST(CastTest, FindsInterfacesAndRefusesOthers) {
    P<Tracked> t = make<Tracked>();
    EXPECT_EQ(queryCast<ns::IFoo>(t.get()), static_cast<ns::IFoo*>(t.get()));
    EXPECT_EQ(queryCast<IBase>(t.get()), static_cast<IBase*>(t.get()));
    EXPECT_EQ(queryCast<ns::IBar>(t.get()), nullptr);
    EXPECT_THROW(checkedCast<ns::IBar>(t.get()), CCastError);
    // No reference is added by a cast.
    EXPECT_EQ(count(t.get()), 1);
}

TEST(CastTest, RefusingHookWinsOverTheClass) {
    P<ns::Hooked> h = make<ns::Hooked>();
    h->refuse = true;
    EXPECT_EQ(queryCast<ns::IFoo>(h.get()), nullptr);
    EXPECT_EQ(queryCast<IBase>(h.get()), nullptr);
    EXPECT_THROW(checkedCast<ns::IFoo>(h.get()), CCastError);
}

TEST(CastTest, DelegateOnlyWhenFollowed) {
    P<ns::Hooked> h = make<ns::Hooked>();
    P<ns::Bar> bar = make<ns::Bar>();
    h->delegate = bar.get();
    // Followed: the delegate alone answers, the object itself is not tried.
    EXPECT_EQ(queryCast<ns::IBar>(h.get()), static_cast<ns::IBar*>(bar.get()));
    EXPECT_EQ(queryCast<ns::IFoo>(h.get()), nullptr);
    // Not followed: the object itself.
    EXPECT_EQ(queryCast<ns::IFoo>(h.get(), false), static_cast<ns::IFoo*>(h.get()));
    EXPECT_EQ(queryCast<ns::IBar>(h.get(), false), nullptr);
}

TEST(CastTest, ChainMembersAreAskedWithoutTheirDelegates) {
    P<ns::Hooked> h = make<ns::Hooked>();
    P<ns::Hooked> member = make<ns::Hooked>();
    P<ns::Bar> bar = make<ns::Bar>();
    P<ns::Baz> baz = make<ns::Baz>();
    member->delegate = baz.get();
    SDelegateChain second{bar.get(), nullptr};
    SDelegateChain first{member.get(), &second};
    h->chain = &first;
    h->refuse = false;

    EXPECT_EQ(queryCast<ns::IBar>(h.get(), false), static_cast<ns::IBar*>(bar.get()));
    EXPECT_EQ(queryCast<ns::IBar>(h.get()), static_cast<ns::IBar*>(bar.get()));
    // The member's own delegate would serve IBaz, but members are never followed.
    EXPECT_EQ(queryCast<ns::IBaz>(h.get()), nullptr);
    // The object itself comes before its chain.
    EXPECT_EQ(queryCast<ns::IFoo>(h.get()), static_cast<ns::IFoo*>(h.get()));
}

TEST(CastTest, CastErrorNamesBothClasses) {
    P<ns::A> a = make<ns::A>();
    try {
        checkedCast<ns::B>(a.get());
        FAIL() << "no exception";
    } catch (const CCastError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "Error casting a 'class ns::A' object to 'class ns::B'.");
        EXPECT_EQ(textOf(e.getName()), "Cast error");
        EXPECT_STREQ(e.what(), "Error casting a 'class ns::A' object to 'class ns::B'.");
    }
}

TEST(ObjectTest, ToStringNamesTheClass) {
    P<ns::C> c = make<ns::C>();
    EXPECT_EQ(textOf(c->toString()), "class ns::C object");
    P<ns::Hooked> h = make<ns::Hooked>();
    P<ns::IFoo> asInterface = h;
    EXPECT_EQ(textOf(asInterface->toString()), "class ns::Hooked object");
}

} // namespace
