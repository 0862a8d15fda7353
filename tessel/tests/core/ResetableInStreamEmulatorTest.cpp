#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CResetableInStreamEmulator.h"
#include "tessel/CURIError.h"
#include "tessel/ISystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tessel;
namespace fs = std::filesystem;

namespace {

// Byte i is i mod 251, so any run read shows where it came from.
std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// A stream that only goes forward and writes down the size of every read it is asked for.
class OneWayStream : public CObject, public virtual IInStream {
public:
    explicit OneWayStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    int64_t getPosition() override { return int64_t(m_position); }
    int64_t getSize() override { return int64_t(m_bytes.size()); }
    bool isClosed() override { return m_closed; }
    void close() override { m_closed = true; }
    P<IURI> getURI() override { return nullptr; }
    void readExactly(void* buffer, int32_t count) override {
        if (read(buffer, count) != count)
            throw CEndOfStreamError();
    }
    int32_t read(void* buffer, int32_t count) override {
        reads.push_back(count);
        const size_t taken = std::min(size_t(count), m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, taken);
        m_position += taken;
        return int32_t(taken);
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t count) override {
        if (skip(count) != count)
            throw CEndOfStreamError();
    }
    int32_t skip(int32_t count) override {
        skips.push_back(count);
        const size_t taken = std::min(size_t(count), m_bytes.size() - m_position);
        m_position += taken;
        return int32_t(taken);
    }
    int32_t skipSome(int32_t count) override { return skip(count); }
    bool isEnd() override { return m_position == m_bytes.size(); }

    std::vector<int32_t> reads;
    std::vector<int32_t> skips;

private:
    std::string m_bytes;
    size_t m_position = 0;
    bool m_closed = false;
};

// Points the temporary folder into a fresh folder, so the recording files can be counted.
class ResetableInStreamEmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string root = (fs::temp_directory_path() / "tessel-emulator-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(root.data()));
        m_root = root;
        if (const char* old = std::getenv("TMPDIR")) {
            m_hadTmpdir = true;
            m_oldTmpdir = old;
        }
        setenv("TMPDIR", m_root.c_str(), 1);
        m_temporary = m_root + "/velmora-" + std::to_string(getuid());
    }
    void TearDown() override {
        if (m_hadTmpdir)
            setenv("TMPDIR", m_oldTmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::vector<std::string> recordingFiles() const {
        std::vector<std::string> files;
        if (fs::exists(m_temporary))
            for (const auto& entry : fs::directory_iterator(m_temporary))
                files.push_back(entry.path().string());
        return files;
    }

    static std::string readText(IInStream& stream, int32_t count) {
        std::string bytes(size_t(count), '\0');
        bytes.resize(size_t(stream.read(bytes.data(), count)));
        return bytes;
    }

    std::string m_root;
    std::string m_temporary;
    bool m_hadTmpdir = false;
    std::string m_oldTmpdir;
};

} // namespace

TEST_F(ResetableInStreamEmulatorTest, AResetReplaysTheRecordingThenReadsOnFromTheBase) {
    const std::string data = pattern(200);
    P<OneWayStream> base = make<OneWayStream>(data);
    P<CResetableInStreamEmulator> emulator = make<CResetableInStreamEmulator>(base.get());
    P<IStreamMarker> start = emulator->createMarker();
    EXPECT_EQ(readText(*emulator, 100), data.substr(0, 100));
    emulator->resetToMarker(start.get());
    EXPECT_EQ(emulator->getPosition(), 0);
    base->reads.clear();
    EXPECT_EQ(readText(*emulator, 150), data.substr(0, 150));
    // 100 bytes came from the recording, only 50 from the base.
    EXPECT_EQ(base->reads, (std::vector<int32_t>{50}));
    EXPECT_EQ(emulator->getPosition(), 150);

    // A marker in the middle, and exact reads across the end of the replay.
    P<IStreamMarker> middle = emulator->createMarker();
    std::string rest(50, '\0');
    emulator->readExactly(rest.data(), 50);
    EXPECT_EQ(rest, data.substr(150));
    emulator->resetToMarker(middle.get());
    emulator->resetToMarker(start.get());
    std::string all(200, '\0');
    emulator->readExactly(all.data(), 200);
    EXPECT_EQ(all, data);
    EXPECT_THROW(emulator->readExactly(all.data(), 1), CEndOfStreamError);
    EXPECT_THROW(emulator->read(all.data(), -1), CInvalidArgError);
}

TEST_F(ResetableInStreamEmulatorTest, TheEndComesAfterTheReplay) {
    P<OneWayStream> base = make<OneWayStream>(pattern(100));
    P<CResetableInStreamEmulator> emulator = make<CResetableInStreamEmulator>(base.get());
    P<IStreamMarker> start = emulator->createMarker();
    readText(*emulator, 100);
    EXPECT_TRUE(base->isEnd());
    EXPECT_TRUE(emulator->isEnd());
    emulator->resetToMarker(start.get());
    EXPECT_FALSE(emulator->isEnd());
    EXPECT_EQ(readText(*emulator, 1000).size(), 100u);
    EXPECT_TRUE(emulator->isEnd());
}

TEST_F(ResetableInStreamEmulatorTest, SkippedBytesAreRecordedInSmallPieces) {
    const std::string data = pattern(6000);
    P<OneWayStream> base = make<OneWayStream>(data);
    P<CResetableInStreamEmulator> emulator = make<CResetableInStreamEmulator>(base.get());
    P<IStreamMarker> start = emulator->createMarker();
    EXPECT_EQ(emulator->skip(5000), 5000);
    EXPECT_EQ(base->reads, (std::vector<int32_t>{1024, 1024, 1024, 1024, 904}));
    EXPECT_TRUE(base->skips.empty());
    emulator->resetToMarker(start.get());
    base->reads.clear();
    EXPECT_EQ(readText(*emulator, 5000), data.substr(0, 5000));
    EXPECT_TRUE(base->reads.empty());

    emulator->resetToMarker(start.get());
    emulator->skipExactly(5500);
    EXPECT_EQ(emulator->getPosition(), 5500);
    emulator->resetToMarker(start.get());
    EXPECT_EQ(emulator->skipSome(6000), 6000);
    EXPECT_EQ(emulator->skip(10), 0);
    emulator->resetToMarker(start.get());
    EXPECT_EQ(readText(*emulator, 6000), data);

    // Without a marker the base skips by itself.
    start = nullptr;
    P<OneWayStream> plain = make<OneWayStream>(data);
    P<CResetableInStreamEmulator> direct = make<CResetableInStreamEmulator>(plain.get());
    EXPECT_EQ(direct->skip(5000), 5000);
    EXPECT_EQ(plain->skips, (std::vector<int32_t>{5000}));
}

TEST_F(ResetableInStreamEmulatorTest, TheRecordingFileLivesAsLongAsAMarker) {
    P<OneWayStream> base = make<OneWayStream>(pattern(300));
    P<CResetableInStreamEmulator> emulator = make<CResetableInStreamEmulator>(base.get());
    readText(*emulator, 10);
    EXPECT_TRUE(recordingFiles().empty());

    P<IStreamMarker> first = emulator->createMarker();
    const std::vector<std::string> files = recordingFiles();
    ASSERT_EQ(files.size(), 1u);
    struct stat data {};
    ASSERT_EQ(stat(files[0].c_str(), &data), 0);
    EXPECT_EQ(data.st_mode & 07777, 0600u);
    readText(*emulator, 20);
    P<IStreamMarker> second = emulator->createMarker();
    readText(*emulator, 20);
    EXPECT_EQ(recordingFiles().size(), 1u);
    first = nullptr;
    EXPECT_EQ(recordingFiles(), files);
    emulator->resetToMarker(second.get());
    EXPECT_EQ(emulator->getPosition(), 30);
    EXPECT_EQ(readText(*emulator, 5), pattern(35).substr(30));
    second = nullptr;
    EXPECT_TRUE(recordingFiles().empty());
    // The bytes not yet read again are gone: reading goes on in the base, and the
    // position counts on from where it was.
    EXPECT_EQ(readText(*emulator, 5), pattern(55).substr(50));
    EXPECT_EQ(emulator->getPosition(), 40);

    // Closing ends the recording too, and a marker that outlives its emulator is harmless.
    P<IStreamMarker> late = emulator->createMarker();
    EXPECT_EQ(recordingFiles().size(), 1u);
    emulator->close();
    EXPECT_TRUE(base->isClosed());
    EXPECT_TRUE(recordingFiles().empty());
    emulator = nullptr;
    late = nullptr;
}

TEST_F(ResetableInStreamEmulatorTest, ForeignMarkersAreRefused) {
    P<OneWayStream> base = make<OneWayStream>(pattern(50));
    P<CResetableInStreamEmulator> emulator = make<CResetableInStreamEmulator>(base.get());
    P<IStreamMarker> own = emulator->createMarker();
    readText(*emulator, 10);
    P<CMemoryIOStream> memory = make<CMemoryIOStream>();
    P<IStreamMarker> foreign = memory->createMarker();
    EXPECT_THROW(emulator->resetToMarker(foreign.get()), CCastError);
    EXPECT_THROW(emulator->resetToMarker(nullptr), CInvalidArgError);
    EXPECT_EQ(emulator->getPosition(), 10);
    EXPECT_THROW(make<CResetableInStreamEmulator>(nullptr), CInvalidArgError);
}

TEST_F(ResetableInStreamEmulatorTest, ThreadsReadingAndResettingSeeWholeRuns) {
    const std::string data = pattern(100000);
    P<CMemoryIOStream> base = make<CMemoryIOStream>();
    base->write(data.data(), int32_t(data.size()));
    base->seek(0);
    getSystem();
    P<CResetableInStreamEmulator> emulator = make<CResetableInStreamEmulator>(base.get());
    P<IStreamMarker> start = emulator->createMarker();
    std::atomic<int> broken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::string buffer(777, '\0');
            for (int round = 0; round < 300; ++round) {
                if ((round + t) % 37 == 0) {
                    emulator->resetToMarker(start.get());
                    continue;
                }
                const int32_t got = emulator->read(buffer.data(), int32_t(buffer.size()));
                for (int32_t i = 1; i < got; ++i) {
                    if (uint8_t(buffer[size_t(i)]) != (uint8_t(buffer[size_t(i - 1)]) + 1) % 251)
                        ++broken;
                }
                const int64_t position = emulator->getPosition();
                if (position < 0 || position > int64_t(data.size()))
                    ++broken;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(broken.load(), 0);
    emulator->resetToMarker(start.get());
    std::string all(data.size(), '\0');
    emulator->readExactly(all.data(), int32_t(all.size()));
    EXPECT_EQ(all, data);
}
