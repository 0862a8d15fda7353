#include "CoreTestText.h"

#include "tessel/CDynamicMemoryObjectSwapper.h"
#include "tessel/CException.h"
#include "tessel/CFileError.h"
#include "tessel/CSingleFileSwapStorageManager.h"
#include "tessel/IInStream.h"
#include "tessel/ILogManager.h"
#include "tessel/IOutStream.h"
#include "tessel/win32/CTimeManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

using namespace tessel;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes pattern(int count, uint8_t seed) {
    Bytes bytes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        bytes[size_t(i)] = uint8_t(seed + i * 7);
    return bytes;
}

// Waits up to five seconds for the condition.
template <class Condition> bool waitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Several passes of the worker, which looks every 100 ms.
void letTheWorkerRun() {
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
}

// A swappable object that keeps a record of what it was asked to do.
class CPayload : public CObject, public virtual IDynamicMemoryObject {
public:
    explicit CPayload(Bytes data) : m_data(std::move(data)) {}

    void swapOut(IOutStream* stream) override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++swapOuts;
        m_outThread = std::this_thread::get_id();
        stream->write(m_data.data(), int32_t(m_data.size()));
        m_written = m_data;
        m_data.clear();
        if (failSwapOut)
            throw CError(u"the payload refuses to go");
    }

    void swapIn(IInStream* stream) override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++swapIns;
        if (failSwapIn.exchange(false))
            throw CError(u"the payload refuses to come back");
        Bytes read;
        uint8_t buffer[1000];
        for (int32_t n; (n = stream->read(buffer, sizeof buffer)) > 0;)
            read.insert(read.end(), buffer, buffer + n);
        m_readBack = read;
        m_data = read;
    }

    Bytes data() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_data;
    }
    Bytes written() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_written;
    }
    Bytes readBack() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_readBack;
    }
    std::thread::id outThread() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_outThread;
    }

    std::atomic<int> swapOuts{0};
    std::atomic<int> swapIns{0};
    std::atomic<bool> failSwapOut{false};
    std::atomic<bool> failSwapIn{false};

private:
    std::mutex m_lock;
    Bytes m_data;
    Bytes m_written;
    Bytes m_readBack;
    std::thread::id m_outThread;
};

// Collects the log's error entries.
class CLogSink : public CObject, public virtual ILog {
public:
    void setFormat(const String&, const String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const String&, const String& message, int64_t) override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (level >= 3)
            m_errors.push_back(textOf(message));
    }
    std::vector<std::string> errors() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_errors;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_errors;
};

// Swap files go to a runtime folder of the test's own.
class SwapFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tessel_swap_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_runtime = folder;
        for (auto& [name, value] : m_savedEnv) {
            if (const char* old = std::getenv(name))
                value = old;
        }
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : m_savedEnv) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        std::error_code ignored;
        fs::remove_all(m_runtime, ignored);
    }

    std::string swapFolder() const { return m_runtime + "/velmora"; }

    std::vector<std::string> swapFiles() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(swapFolder(), error))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static mode_t modeOf(const std::string& path) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            return 0;
        return info.st_mode & 07777;
    }

    std::string m_runtime;
    std::pair<const char*, std::optional<std::string>> m_savedEnv[2] = {{"XDG_RUNTIME_DIR", {}},
                                                                        {"XDG_CACHE_HOME", {}}};
};

class ObjectSwapperTest : public SwapFolderFixture {
protected:
    void SetUp() override {
        SwapFolderFixture::SetUp();
        auto now = m_now;
        m_timeManager = make<win32::CTimeManager>([now] {
            const int64_t ms = now->load();
            timespec time{};
            time.tv_sec = ms / 1000;
            time.tv_nsec = long(ms % 1000) * 1000000;
            return time;
        });
        m_swapper = make<CDynamicMemoryObjectSwapper>(m_timeManager);
        m_swapper->setSwapTimeout(50);
    }
    void TearDown() override {
        m_swapper->stop();
        m_swapper = nullptr;
        SwapFolderFixture::TearDown();
    }

    void advanceClock(int64_t ms) { m_now->fetch_add(ms); }

    std::shared_ptr<std::atomic<int64_t>> m_now = std::make_shared<std::atomic<int64_t>>(1700000000000);
    P<ITimeManager> m_timeManager;
    P<CDynamicMemoryObjectSwapper> m_swapper;
};

std::string retrieveFailure(IDynamicMemoryObjectSwapper* swapper, int64_t key) {
    try {
        swapper->retrieveObject(key);
    } catch (const CError& e) {
        return textOf(e.getMessage());
    }
    return "(no error)";
}

const char kNotFound[] = "CDynamicMemoryObjectSwapper::retrieveObject could not find object for key";

} // namespace

TEST_F(ObjectSwapperTest, SwapAtOnceGoesOutOnTheWorkerAndComesBackWhole) {
    EXPECT_EQ(m_swapper->getSwapTimeout(), 50);
    const Bytes original = pattern(5000, 3);
    P<CPayload> payload = make<CPayload>(original);
    const int64_t key = m_swapper->addObject(payload, true);

    ASSERT_TRUE(waitFor([&] { return payload->swapOuts == 1; }));
    EXPECT_NE(payload->outThread(), std::this_thread::get_id());
    EXPECT_TRUE(payload->data().empty());
    EXPECT_EQ(payload->written(), original);

    // One private file holds the state while the object is out.
    ASSERT_TRUE(waitFor([&] { return swapFiles().size() == 1; }));
    const std::string name = swapFiles().front();
    EXPECT_EQ(name.size(), std::string("vlmswap_XXXXXX.swp").size());
    EXPECT_EQ(name.rfind("vlmswap_", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".swp");
    EXPECT_EQ(modeOf(swapFolder()), 0700u);
    EXPECT_EQ(modeOf(swapFolder() + "/" + name), 0600u);
    std::ifstream file(swapFolder() + "/" + name, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), original);

    P<IDynamicMemoryObject> back = m_swapper->retrieveObject(key);
    EXPECT_EQ(back.get(), static_cast<IDynamicMemoryObject*>(payload.get()));
    EXPECT_EQ(payload->swapIns, 1);
    EXPECT_EQ(payload->readBack(), original);
    EXPECT_EQ(payload->data(), original);
    EXPECT_TRUE(swapFiles().empty());

    // The key is used up.
    EXPECT_EQ(retrieveFailure(m_swapper, key), kNotFound);
}

TEST_F(ObjectSwapperTest, WithoutSwapAtOnceAnObjectWaitsForTheTimeout) {
    P<CPayload> payload = make<CPayload>(pattern(100, 1));
    const int64_t key = m_swapper->addObject(payload, false);
    letTheWorkerRun();
    EXPECT_EQ(payload->swapOuts, 0);
    advanceClock(50); // exactly the timeout is not enough
    letTheWorkerRun();
    EXPECT_EQ(payload->swapOuts, 0);
    EXPECT_TRUE(swapFiles().empty());
    advanceClock(1);
    ASSERT_TRUE(waitFor([&] { return payload->swapOuts == 1; }));
    letTheWorkerRun();
    EXPECT_EQ(payload->swapOuts, 1); // out once, not again

    m_swapper->retrieveObject(key);
    EXPECT_EQ(payload->data(), pattern(100, 1));
}

TEST_F(ObjectSwapperTest, AnObjectStillInMemoryComesBackWithoutSwapIn) {
    m_swapper->setSwapTimeout(60000);
    P<CPayload> payload = make<CPayload>(pattern(10, 9));
    const int64_t key = m_swapper->addObject(payload, false);
    letTheWorkerRun();
    P<IDynamicMemoryObject> back = m_swapper->retrieveObject(key);
    EXPECT_EQ(back.get(), static_cast<IDynamicMemoryObject*>(payload.get()));
    EXPECT_EQ(payload->swapOuts, 0);
    EXPECT_EQ(payload->swapIns, 0);
    EXPECT_EQ(retrieveFailure(m_swapper, key), kNotFound);
}

TEST_F(ObjectSwapperTest, RemovingDropsTheObjectAndItsFile) {
    P<CPayload> kept = make<CPayload>(pattern(10, 1));
    P<CPayload> dropped = make<CPayload>(pattern(10, 2));
    const int64_t keptKey = m_swapper->addObject(kept, true);
    const int64_t droppedKey = m_swapper->addObject(dropped, true);
    ASSERT_TRUE(waitFor([&] { return kept->swapOuts == 1 && dropped->swapOuts == 1; }));
    EXPECT_EQ(swapFiles().size(), 2u);
    EXPECT_EQ(dropped->getReferenceCount(), 2);

    m_swapper->removeObject(keptKey ^ droppedKey ^ 12345); // unknown: nothing happens
    EXPECT_EQ(swapFiles().size(), 2u);
    m_swapper->removeObject(droppedKey);
    EXPECT_EQ(swapFiles().size(), 1u);
    EXPECT_EQ(dropped->getReferenceCount(), 1);
    EXPECT_EQ(dropped->swapIns, 0);
    EXPECT_EQ(retrieveFailure(m_swapper, droppedKey), kNotFound);

    m_swapper->retrieveObject(keptKey);
    EXPECT_EQ(kept->data(), pattern(10, 1));
    EXPECT_TRUE(swapFiles().empty());
}

TEST_F(ObjectSwapperTest, AfterStopNothingGoesOutButRetrievalRestores) {
    P<CPayload> before = make<CPayload>(pattern(64, 5));
    const int64_t beforeKey = m_swapper->addObject(before, true);
    ASSERT_TRUE(waitFor([&] { return before->swapOuts == 1; }));
    m_swapper->stop();

    P<CPayload> after = make<CPayload>(pattern(64, 6));
    const int64_t afterKey = m_swapper->addObject(after, true);
    advanceClock(100000);
    letTheWorkerRun();
    EXPECT_EQ(after->swapOuts, 0);

    // A worker started again finds the stop request and ends at once.
    m_swapper->setStopped(false);
    P<CPayload> late = make<CPayload>(pattern(64, 7));
    const int64_t lateKey = m_swapper->addObject(late, true);
    letTheWorkerRun();
    EXPECT_EQ(late->swapOuts, 0);

    m_swapper->retrieveObject(beforeKey);
    EXPECT_EQ(before->swapIns, 1);
    EXPECT_EQ(before->data(), pattern(64, 5));
    m_swapper->retrieveObject(afterKey);
    m_swapper->retrieveObject(lateKey);
    EXPECT_EQ(after->swapIns, 0);
    EXPECT_EQ(late->swapIns, 0);
    EXPECT_TRUE(swapFiles().empty());
}

TEST_F(ObjectSwapperTest, KeysDiffer) {
    m_swapper->stop();
    std::set<int64_t> keys;
    std::vector<P<CPayload>> payloads;
    for (int i = 0; i < 200; ++i) {
        payloads.push_back(make<CPayload>(pattern(1, uint8_t(i))));
        keys.insert(m_swapper->addObject(payloads.back(), false));
    }
    EXPECT_EQ(keys.size(), 200u);
    EXPECT_THROW(m_swapper->addObject(nullptr, false), CInvalidArgError);
}

TEST_F(ObjectSwapperTest, AFailingSwapOutLeavesTheObjectInMemory) {
    P<CLogSink> sink = make<CLogSink>();
    getLogManager()->addLog(u"", sink);
    P<CPayload> payload = make<CPayload>(pattern(300, 4));
    payload->failSwapOut = true;
    const int64_t key = m_swapper->addObject(payload, true);
    ASSERT_TRUE(waitFor([&] { return payload->swapIns == 1; }));
    // It got back what it wrote, and is not tried again.
    EXPECT_EQ(payload->data(), pattern(300, 4));
    advanceClock(100000);
    letTheWorkerRun();
    EXPECT_EQ(payload->swapOuts, 1);
    EXPECT_TRUE(swapFiles().empty());
    getLogManager()->removeLog(u"", sink);
    ASSERT_FALSE(sink->errors().empty());
    EXPECT_NE(sink->errors().front().find("the payload refuses to go"), std::string::npos) << sink->errors().front();

    // Other objects still go out, and this one comes back as it is.
    P<CPayload> other = make<CPayload>(pattern(10, 8));
    m_swapper->addObject(other, true);
    ASSERT_TRUE(waitFor([&] { return other->swapOuts == 1; }));
    m_swapper->retrieveObject(key);
    EXPECT_EQ(payload->swapIns, 1);
    EXPECT_EQ(payload->data(), pattern(300, 4));
}

TEST_F(ObjectSwapperTest, AFailingSwapStorageLeavesTheObjectInMemory) {
    // The private folder's place is taken by a file, so no swap file can be made.
    std::ofstream(swapFolder()) << "in the way";
    P<CLogSink> sink = make<CLogSink>();
    getLogManager()->addLog(u"", sink);
    P<CPayload> payload = make<CPayload>(pattern(2000, 2));
    const int64_t key = m_swapper->addObject(payload, true);
    ASSERT_TRUE(waitFor([&] { return payload->swapIns == 1; }));
    getLogManager()->removeLog(u"", sink);
    EXPECT_EQ(payload->readBack(), pattern(2000, 2));
    ASSERT_FALSE(sink->errors().empty());
    EXPECT_NE(sink->errors().front().find("swap folder"), std::string::npos) << sink->errors().front();

    m_swapper->retrieveObject(key);
    EXPECT_EQ(payload->swapIns, 1);
    EXPECT_EQ(payload->data(), pattern(2000, 2));
}

TEST_F(ObjectSwapperTest, AFailedRetrievalKeepsTheEntry) {
    P<CPayload> payload = make<CPayload>(pattern(50, 3));
    const int64_t key = m_swapper->addObject(payload, true);
    ASSERT_TRUE(waitFor([&] { return payload->swapOuts == 1; }));
    payload->failSwapIn = true;
    EXPECT_EQ(retrieveFailure(m_swapper, key), "the payload refuses to come back");
    EXPECT_EQ(swapFiles().size(), 1u);
    m_swapper->retrieveObject(key);
    EXPECT_EQ(payload->swapIns, 2);
    EXPECT_EQ(payload->data(), pattern(50, 3));
    EXPECT_TRUE(swapFiles().empty());
}

TEST_F(ObjectSwapperTest, DestroyingTheSwapperEndsItsWorkerAndDropsTheFiles) {
    P<CPayload> payload = make<CPayload>(pattern(20, 1));
    m_swapper->addObject(payload, true);
    ASSERT_TRUE(waitFor([&] { return payload->swapOuts == 1; }));
    EXPECT_EQ(swapFiles().size(), 1u);
    m_swapper = make<CDynamicMemoryObjectSwapper>(m_timeManager);
    EXPECT_TRUE(swapFiles().empty());
    EXPECT_EQ(payload->getReferenceCount(), 1);
}

TEST(ObjectSwapperServiceTest, TheProcessWideSwapperIsMadeOnce) {
    P<IDynamicMemoryObjectSwapper> swapper = getDynamicMemoryObjectSwapper();
    ASSERT_TRUE(swapper);
    EXPECT_EQ(swapper.get(), getDynamicMemoryObjectSwapper().get());
    EXPECT_EQ(swapper->getSwapTimeout(), 60000);
}

class SwapStorageTest : public SwapFolderFixture {};

TEST_F(SwapStorageTest, ABlockKeepsItsBytesInOnePrivateFile) {
    P<ISwapStorageManager> manager = make<CSingleFileSwapStorageManager>();
    P<ISwapStorageBlock> block = manager->createBlock(6);
    EXPECT_EQ(block->getSize(), 6);
    uint8_t buffer[6] = {};
    try {
        block->load(buffer);
        ADD_FAILURE() << "load before store";
    } catch (const CError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "uri was not initialized");
    }
    EXPECT_TRUE(swapFiles().empty());

    const uint8_t first[6] = {1, 2, 3, 4, 5, 6};
    block->store(first);
    ASSERT_EQ(swapFiles().size(), 1u);
    const std::string path = swapFolder() + "/" + swapFiles().front();
    EXPECT_EQ(modeOf(path), 0600u);
    block->load(buffer);
    EXPECT_EQ(Bytes(buffer, buffer + 6), Bytes(first, first + 6));

    // A second store rewrites the same file.
    const uint8_t second[6] = {9, 8, 7, 6, 5, 4};
    block->store(second);
    ASSERT_EQ(swapFiles().size(), 1u);
    EXPECT_EQ(swapFolder() + "/" + swapFiles().front(), path);
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), Bytes(second, second + 6));

    // Two blocks never share a file.
    P<ISwapStorageBlock> other = manager->createBlock(1);
    other->store(first);
    EXPECT_EQ(swapFiles().size(), 2u);

    block = nullptr;
    other = nullptr;
    EXPECT_TRUE(swapFiles().empty());
    EXPECT_THROW(manager->createBlock(-1), CInvalidArgError);
}

TEST_F(SwapStorageTest, AFileCutShortOrGoneIsAnError) {
    P<ISwapStorageBlock> block = make<CSingleFileSwapStorageManager>()->createBlock(4);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    block->store(bytes);
    const std::string path = swapFolder() + "/" + swapFiles().front();
    ASSERT_EQ(truncate(path.c_str(), 2), 0);
    uint8_t buffer[4];
    EXPECT_THROW(block->load(buffer), CFileError);
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_THROW(block->load(buffer), CFileError);
    block = nullptr; // a file already gone is no failure
}

TEST_F(SwapStorageTest, TheFolderMustBeThisUsersOwnAndPrivate) {
    const uint8_t byte = 1;
    // A folder that others may enter is made private.
    ASSERT_EQ(mkdir(swapFolder().c_str(), 0755), 0);
    P<ISwapStorageBlock> block = make<CSingleFileSwapStorageManager>()->createBlock(1);
    block->store(&byte);
    EXPECT_EQ(modeOf(swapFolder()), 0700u);
    block = nullptr;

    // A link in the folder's place is refused, and nothing lands where it points.
    ASSERT_EQ(rmdir(swapFolder().c_str()), 0);
    const std::string elsewhere = m_runtime + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), swapFolder().c_str()), 0);
    block = make<CSingleFileSwapStorageManager>()->createBlock(1);
    EXPECT_THROW(block->store(&byte), CFileError);
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // Without XDG_RUNTIME_DIR the cache folder takes the files.
    unsetenv("XDG_RUNTIME_DIR");
    const std::string cache = m_runtime + "/cache/deeper";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    block = make<CSingleFileSwapStorageManager>()->createBlock(1);
    block->store(&byte);
    EXPECT_EQ(modeOf(cache + "/velmora"), 0700u);
    EXPECT_FALSE(fs::is_empty(cache + "/velmora"));
    block = nullptr;
    EXPECT_TRUE(fs::is_empty(cache + "/velmora"));
}
