#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CStreamError.h"
#include "tessel/CStreamManager.h"
#include "tessel/IStreamManager.h"
#include "tessel/win32/CDiskStreamFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;
using namespace streamtest;

namespace {

// Serves every URI with a memory stream and writes its name into the log of calls.
class NamedFactory : public CObject, public virtual IStreamFactory {
public:
    NamedFactory(std::string name, std::vector<std::string>& calls, bool serves = true, bool throws = false)
        : m_name(std::move(name)), m_calls(calls), m_serves(serves), m_throws(throws) {}

    template <class S> P<S> answer() {
        m_calls.push_back(m_name);
        if (m_throws)
            throw CInvalidArgError(u"refused");
        if (!m_serves)
            return nullptr;
        return make<CMemoryIOStream>();
    }

    P<IInStream> tryCreateInStream(const IURI&, int32_t) override { return answer<IInStream>(); }
    P<IInStream> createInStream(const IURI&, int32_t) override { return answer<IInStream>(); }
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, int32_t) override {
        return answer<IResetableInStream>();
    }
    P<IResetableInStream> createResetableInStream(const IURI&, int32_t) override {
        return answer<IResetableInStream>();
    }
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, int32_t) override {
        return answer<ISeekableInStream>();
    }
    P<ISeekableInStream> createSeekableInStream(const IURI&, int32_t) override { return answer<ISeekableInStream>(); }
    P<IOutStream> tryCreateOutStream(const IURI&, int32_t, int32_t, bool) override { return answer<IOutStream>(); }
    P<IOutStream> createOutStream(const IURI&, int32_t, int32_t, bool) override { return answer<IOutStream>(); }
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<IResetableOutStream>();
    }
    P<IResetableOutStream> createResetableOutStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<IResetableOutStream>();
    }
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<ISeekableOutStream>();
    }
    P<ISeekableOutStream> createSeekableOutStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<ISeekableOutStream>();
    }
    P<IIOStream> tryCreateIOStream(const IURI&, int32_t, int32_t, bool) override { return answer<IIOStream>(); }
    P<IIOStream> createIOStream(const IURI&, int32_t, int32_t, bool) override { return answer<IIOStream>(); }
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<IResetableIOStream>();
    }
    P<IResetableIOStream> createResetableIOStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<IResetableIOStream>();
    }
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<ISeekableIOStream>();
    }
    P<ISeekableIOStream> createSeekableIOStream(const IURI&, int32_t, int32_t, bool) override {
        return answer<ISeekableIOStream>();
    }

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
    bool m_serves;
    bool m_throws;
};

// Every open operation of a factory, each giving whether it returned a stream.
std::vector<std::function<bool(IStreamFactory&, const IURI&)>> tryForms() {
    return {
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateInStream(u, 0)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateResetableInStream(u, 0)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateSeekableInStream(u, 0)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateOutStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateResetableOutStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateSeekableOutStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateIOStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateResetableIOStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.tryCreateSeekableIOStream(u, 0, 3, false)); },
    };
}

std::vector<std::function<bool(IStreamFactory&, const IURI&)>> throwingForms() {
    return {
        [](IStreamFactory& f, const IURI& u) { return bool(f.createInStream(u, 0)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createResetableInStream(u, 0)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createSeekableInStream(u, 0)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createOutStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createResetableOutStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createSeekableOutStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createIOStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createResetableIOStream(u, 0, 3, false)); },
        [](IStreamFactory& f, const IURI& u) { return bool(f.createSeekableIOStream(u, 0, 3, false)); },
    };
}

} // namespace

TEST(StreamManagerTest, AnEmptyManagerFindsNothing) {
    P<CStreamManager> manager = make<CStreamManager>();
    P<IURI> uri = make<CURI>(String(u"zip://archive/entry.txt"));
    for (auto& form : tryForms())
        EXPECT_FALSE(form(*manager, *uri));
    for (auto& form : throwingForms()) {
        try {
            form(*manager, *uri);
            ADD_FAILURE() << "no exception";
        } catch (const CFileNotFoundError& error) {
            ASSERT_TRUE(error.getURI());
            EXPECT_TRUE(error.getURI()->equals(*uri));
            EXPECT_NE(textOf(error.getMessage()).find("zip://archive/entry.txt"), std::string::npos)
                << textOf(error.getMessage());
        }
    }
}

TEST(StreamManagerTest, FactoriesAreAskedInRegistrationOrder) {
    std::vector<std::string> calls;
    P<CStreamManager> manager = make<CStreamManager>();
    P<IStreamFactory> declining = make<NamedFactory>("declining", calls, false);
    P<IStreamFactory> first = make<NamedFactory>("first", calls);
    P<IStreamFactory> second = make<NamedFactory>("second", calls);
    manager->addStreamFactory(declining);
    manager->addStreamFactory(first);
    manager->addStreamFactory(second);
    P<IURI> uri = make<CURI>(String(u"x:y"));
    for (auto& form : tryForms()) {
        calls.clear();
        EXPECT_TRUE(form(*manager, *uri));
        EXPECT_EQ(calls, (std::vector<std::string>{"declining", "first"}));
    }
    manager->removeStreamFactory(first);
    calls.clear();
    EXPECT_TRUE(manager->createInStream(*uri, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"declining", "second"}));
}

TEST(StreamManagerTest, DuplicateRegistrationsAndRemoval) {
    std::vector<std::string> calls;
    P<CStreamManager> manager = make<CStreamManager>();
    P<IStreamFactory> twice = make<NamedFactory>("twice", calls, false);
    P<IStreamFactory> stranger = make<NamedFactory>("stranger", calls);
    manager->addStreamFactory(twice);
    manager->addStreamFactory(twice);
    P<IURI> uri = make<CURI>(String(u"x:y"));
    EXPECT_FALSE(manager->tryCreateInStream(*uri, 0));
    EXPECT_EQ(calls.size(), 2u);

    manager->removeStreamFactory(twice);
    manager->removeStreamFactory(stranger);
    calls.clear();
    EXPECT_FALSE(manager->tryCreateInStream(*uri, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"twice"}));

    manager->removeStreamFactory(twice);
    calls.clear();
    EXPECT_FALSE(manager->tryCreateInStream(*uri, 0));
    EXPECT_TRUE(calls.empty());
}

TEST(StreamManagerTest, AThrowingFactoryEndsTheSearch) {
    std::vector<std::string> calls;
    P<CStreamManager> manager = make<CStreamManager>();
    manager->addStreamFactory(make<NamedFactory>("thrower", calls, true, true));
    manager->addStreamFactory(make<NamedFactory>("later", calls));
    P<IURI> uri = make<CURI>(String(u"x:y"));
    EXPECT_THROW(manager->createOutStream(*uri, 0, 2, false), CInvalidArgError);
    EXPECT_EQ(calls, (std::vector<std::string>{"thrower"}));
    // The manager's lock was let go on the way out.
    std::thread other([&] { EXPECT_THROW(manager->tryCreateInStream(*uri, 0), CInvalidArgError); });
    other.join();
}

TEST(StreamManagerTest, TheServiceOpensLocalFilesAndDeclinesOtherSchemes) {
    TempFolder folder;
    writeBytes(folder.file("a.txt"), "hello");
    P<IStreamManager> manager = getStreamManager();
    P<IInStream> in = manager->createInStream(*fileURI(folder.file("a.txt")), eShareReadWrite);
    char buffer[8];
    EXPECT_EQ(in->read(buffer, 8), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");

    P<IURI> web = make<CURI>(String(u"http://example.org/a.txt"));
    EXPECT_FALSE(manager->tryCreateInStream(*web, 0));
    EXPECT_THROW(manager->createInStream(*web, 0), CFileNotFoundError);

    // A factory added for another scheme receives what the disk factory declines.
    std::vector<std::string> calls;
    P<IStreamFactory> memory = make<NamedFactory>("memory", calls);
    manager->addStreamFactory(memory);
    EXPECT_TRUE(manager->createInStream(*web, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"memory"}));
    manager->removeStreamFactory(memory);
}
