#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CLogManager.h"
#include "tessel/ILogManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace tessel;

namespace {

// Writes "<name> <level> <component>: <message>" for each entry into a shared journal.
class RecordingLog : public CObject, public virtual ILog {
public:
    RecordingLog(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}

    void setFormat(const String& component, const String& format) override {
        m_journal.push_back(m_name + " format " + textOf(component) + "=" + textOf(format));
    }
    void setLevel(int32_t level) override { m_level = level; }
    int32_t getLevel() override { return m_level; }
    void log(int32_t level, const String& component, const String& message, int64_t time) override {
        if (level < m_level)
            return;
        m_journal.push_back(m_name + " " + std::to_string(level) + " " + textOf(component) + ": " + textOf(message) +
                            (time == -1 ? "" : " @" + std::to_string(time)));
        if (onLog)
            onLog();
    }

    std::function<void()> onLog;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    int32_t m_level = 0;
};

using Journal = std::vector<std::string>;

} // namespace

TEST(LogManagerTest, AFreshManagerHasNoSinks) {
    P<CLogManager> manager = make<CLogManager>();
    EXPECT_EQ(manager->getLevel(), 1);
    manager->info(u"core", u"nobody listens");
    manager->removeLog(u"never added", nullptr);
}

TEST(LogManagerTest, OrderOfSinks) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    for (const char* name : {"A", "B", "C"})
        manager->addLog(u"core", make<RecordingLog>(name, journal));
    for (const char* name : {"a", "b", "c"})
        manager->addLog(u"", make<RecordingLog>(name, journal));
    manager->log(2, u"core", u"m", 1234);
    EXPECT_EQ(journal, (Journal{"A 2 core: m @1234", "C 2 core: m @1234", "B 2 core: m @1234", "c 2 core: m @1234",
                                "b 2 core: m @1234", "a 2 core: m @1234"}));
    journal.clear();
    manager->warning(u"", u"everyone");
    EXPECT_EQ(journal, (Journal{"c 2 : everyone", "b 2 : everyone", "a 2 : everyone"}));
    journal.clear();
    manager->info(u"other", u"x");
    EXPECT_EQ(journal, (Journal{"c 1 other: x", "b 1 other: x", "a 1 other: x"}));
}

TEST(LogManagerTest, LevelsFilterBeforeTheSinks) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    P<RecordingLog> sink = make<RecordingLog>("s", journal);
    manager->addLog(u"", sink);
    manager->debug(u"c", u"dropped by the manager");
    manager->log(-5, u"c", u"negative", -1);
    EXPECT_TRUE(journal.empty());
    manager->setLevel(0);
    EXPECT_EQ(manager->getLevel(), 0);
    EXPECT_EQ(sink->getLevel(), 0);
    manager->debug(u"c", u"now passes");
    sink->setLevel(2);
    manager->info(u"c", u"dropped by the sink");
    manager->log(7, u"c", u"seven", -1);
    manager->error(u"c", u"three");
    EXPECT_EQ(journal, (Journal{"s 0 c: now passes", "s 7 c: seven", "s 3 c: three"}));
}

TEST(LogManagerTest, ExceptionsAreLoggedAsErrors) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    manager->addLog(u"c", make<RecordingLog>("s", journal));
    manager->error(u"c", CInvalidArgError(u"size '-1'", u"read"));
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "s 3 c: " + textOf(CInvalidArgError(u"size '-1'", u"read").getMessage()));
}

TEST(LogManagerTest, RegistrationsAreCountedAndRemovedOneByOne) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    P<RecordingLog> twice = make<RecordingLog>("T", journal);
    P<RecordingLog> second = make<RecordingLog>("S", journal);
    manager->addLog(u"c", twice);
    manager->addLog(u"c", twice);
    manager->addLog(u"c", second);
    manager->info(u"c", u"1");
    EXPECT_EQ(journal, (Journal{"T 1 c: 1", "S 1 c: 1", "T 1 c: 1"}));

    // Unknown components and sinks change nothing.
    manager->removeLog(u"elsewhere", twice);
    manager->removeLog(u"c", make<RecordingLog>("stranger", journal));
    manager->removeLog(u"", twice);
    journal.clear();
    manager->info(u"c", u"2");
    EXPECT_EQ(journal.size(), 3u);

    manager->removeLog(u"c", twice);
    journal.clear();
    manager->info(u"c", u"3");
    EXPECT_EQ(journal, (Journal{"S 1 c: 3", "T 1 c: 3"}));

    manager->removeLog(u"c", second);
    manager->removeLog(u"c", twice);
    journal.clear();
    manager->info(u"c", u"4");
    EXPECT_TRUE(journal.empty());
    // The component went with its last sink; a new registration starts a new list.
    manager->addLog(u"c", second);
    manager->addLog(u"c", twice);
    manager->info(u"c", u"5");
    EXPECT_EQ(journal, (Journal{"S 1 c: 5", "T 1 c: 5"}));
}

TEST(LogManagerTest, TheManagerHoldsItsSinks) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    {
        P<RecordingLog> sink = make<RecordingLog>("kept", journal);
        manager->addLog(u"c", sink);
        EXPECT_EQ(sink->getReferenceCount(), 2);
    }
    manager->info(u"c", u"still here");
    EXPECT_EQ(journal, (Journal{"kept 1 c: still here"}));
    EXPECT_THROW(manager->addLog(u"c", nullptr), CInvalidArgError);
}

TEST(LogManagerTest, FormatsReachTheComponentsSinksAndTheSinksForAll) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    manager->addLog(u"c", make<RecordingLog>("own", journal));
    manager->addLog(u"", make<RecordingLog>("all", journal));
    manager->setFormat(u"", u"F1");
    EXPECT_EQ(journal, (Journal{"all format =F1"}));
    journal.clear();
    manager->setFormat(u"c", u"F2");
    EXPECT_EQ(journal, (Journal{"own format c=F2", "all format c=F2"}));
}

TEST(LogManagerTest, AThrowingSinkEndsTheDispatchAndFreesTheLock) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    P<RecordingLog> thrower = make<RecordingLog>("thrower", journal);
    thrower->onLog = [] { throw CError(u"sink failed"); };
    manager->addLog(u"c", thrower);
    manager->addLog(u"", make<RecordingLog>("after", journal));
    EXPECT_THROW(manager->info(u"c", u"x"), CError);
    EXPECT_EQ(journal, (Journal{"thrower 1 c: x"}));
    std::thread other([&] { manager->info(u"d", u"from another thread"); });
    other.join();
    EXPECT_EQ(journal.back(), "after 1 d: from another thread");
}

TEST(LogManagerTest, SinksMayCallBackIntoTheManager) {
    Journal journal;
    P<CLogManager> manager = make<CLogManager>();
    P<RecordingLog> echo = make<RecordingLog>("echo", journal);
    P<RecordingLog> leaving = make<RecordingLog>("leaving", journal);
    P<RecordingLog> last = make<RecordingLog>("last", journal);
    bool echoed = false;
    echo->onLog = [&] {
        if (!std::exchange(echoed, true))
            manager->info(u"inner", u"logged from a sink");
    };
    leaving->onLog = [&] { manager->removeLog(u"c", leaving); };
    manager->addLog(u"", echo);
    manager->addLog(u"c", leaving);
    manager->addLog(u"c", last);
    manager->info(u"c", u"outer");
    EXPECT_EQ(journal, (Journal{"leaving 1 c: outer", "last 1 c: outer", "echo 1 c: outer",
                                "echo 1 inner: logged from a sink"}));
    journal.clear();
    manager->info(u"c", u"again");
    EXPECT_EQ(journal, (Journal{"last 1 c: again", "echo 1 c: again"}));
    EXPECT_EQ(leaving->getReferenceCount(), 1);
}

TEST(LogManagerTest, ManagersStack) {
    Journal journal;
    P<CLogManager> outer = make<CLogManager>();
    P<CLogManager> inner = make<CLogManager>();
    inner->addLog(u"", make<RecordingLog>("s", journal));
    outer->addLog(u"c", inner);
    outer->setLevel(0);
    outer->debug(u"c", u"stopped by the inner manager's level");
    outer->warning(u"c", u"through both");
    EXPECT_EQ(journal, (Journal{"s 2 c: through both"}));
}

TEST(LogManagerTest, TheServiceIsOneManager) {
    P<ILogManager> manager = getLogManager();
    EXPECT_EQ(manager.get(), getLogManager().get());
    EXPECT_EQ(manager->getLevel(), 1);
}
