#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/win32/CDiskIOStream.h"
#include "tessel/win32/CDiskStreamFactory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>

using namespace tessel;
using namespace streamtest;

namespace {

std::string utf8(const String& text) {
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

// util-linux's flock(1) holding a lock on a file until it is stopped.
class LockHolder {
public:
    LockHolder(const std::string& path, bool exclusive) {
        std::vector<std::string> arguments = {"flock", exclusive ? "-x" : "-s", path, "sleep", "30"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "flock", nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        // Ready once nobody can take the lock it holds.
        TempFolder scratch;
        for (int i = 0; i < 200 && m_pid; ++i) {
            if (runTool({"flock", "-n", "-x", path, "true"}, scratch.file("out")) != 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~LockHolder() {
        if (m_pid) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    bool started() const { return m_pid != 0; }

private:
    pid_t m_pid = 0;
};

template <class Call> std::string errorText(Call call) {
    try {
        call();
    } catch (const CFileNotFoundError& error) {
        return "not found: " + utf8(error.getMessage());
    } catch (const CError& error) {
        return utf8(error.getMessage());
    }
    return "no error";
}

} // namespace

TEST(DiskStreamErrorTest, AnExclusiveWriterGivesUpAfterThirteenAttempts) {
    TempFolder folder;
    std::string path = folder.file("f");
    writeBytes(path, "held");
    LockHolder other(path, false);
    ASSERT_TRUE(other.started());
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorText([&] { factory->createOutStream(*fileURI(path), eShareExclusive, eOpenExisting, false); }),
              strerror(EBUSY));
    auto waited = std::chrono::steady_clock::now() - start;
    // Twelve pauses of 250 ms between thirteen attempts.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::milliseconds(6000));
    EXPECT_EQ(readBytes(path), "held");
    // Readers may share the lock.
    P<IInStream> reader = factory->createInStream(*fileURI(path), eShareRead);
    EXPECT_EQ(reader->getSize(), 4);
}

TEST(DiskStreamErrorTest, AReaderFailsAtOnceAgainstAnExclusiveHolder) {
    TempFolder folder;
    std::string path = folder.file("f");
    writeBytes(path, "held");
    LockHolder other(path, true);
    ASSERT_TRUE(other.started());
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorText([&] { factory->createInStream(*fileURI(path), eShareRead); }), strerror(EBUSY));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(DiskStreamErrorTest, AFullDeviceFailsTheWrite) {
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    P<IOutStream> full = factory->createOutStream(*fileURI("/dev/full"), eShareReadWrite, eCreateAlways, false);
    EXPECT_EQ(errorText([&] { full->write("x", 1); }), strerror(ENOSPC));
    EXPECT_EQ(errorText([&] { full->writeSome("x", 1); }), strerror(ENOSPC));
    // The stream stays usable after a failure.
    EXPECT_FALSE(full->isClosed());
    full->close();
}

TEST(DiskStreamErrorTest, RefusedAccessIsAccessDenied) {
    TempFolder folder;
    std::string path = folder.file("read-only");
    writeBytes(path, "mine");
    chmod(path.c_str(), 0400);
    // Root passes by file modes; a read-only kernel attribute refuses writers all the same.
    if (geteuid() == 0)
        path = "/sys/kernel/uevent_seqnum";
    int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    int error = errno;
    if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "this system lets us write " << path;
    }
    ASSERT_TRUE(error == EACCES || error == EPERM) << strerror(error);

    P<IURI> uri = fileURI(path);
    P<win32::CDiskStreamFactory> factory = make<win32::CDiskStreamFactory>();
    try {
        factory->createOutStream(*uri, eShareReadWrite, eOpenExisting, false);
        ADD_FAILURE() << "opened";
    } catch (const CFileAccessDeniedError& denied) {
        EXPECT_EQ(utf8(denied.getName()), "FileAccessDeniedError");
        ASSERT_TRUE(denied.getURI());
        EXPECT_TRUE(denied.getURI()->equals(*uri));
    }
    if (geteuid() != 0) {
        EXPECT_EQ(readBytes(path), "mine");
    }
}
