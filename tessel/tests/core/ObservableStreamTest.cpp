#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CObservableOutStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace {

class CRecordingListener : public CObject, public virtual IOutStreamListener {
public:
    CRecordingListener(std::vector<std::string>& log, std::string name, CMemoryIOStream* target, int refuseAt = -1)
        : m_log(log), m_name(std::move(name)), m_target(target), m_refuseAt(refuseAt) {}
    bool onWrite(int32_t byteCount) override {
        ++m_calls;
        // The target size shows whether the piece was already written.
        m_log.push_back(m_name + ":" + std::to_string(byteCount) + "@" + std::to_string(m_target->getSize()));
        return m_calls != m_refuseAt;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    CMemoryIOStream* m_target;
    int m_refuseAt;
    int m_calls = 0;
};

P<CMemoryIOStream> streamWith(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

} // namespace

TEST(ObservableStreamTest, ListenersHearEachWriteFirstInListOrder) {
    std::vector<std::string> log;
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    P<CObservableOutStream> stream = make<CObservableOutStream>(target.get());
    P<CRecordingListener> first = make<CRecordingListener>(log, "a", target.get(), 1);
    P<CRecordingListener> second = make<CRecordingListener>(log, "b", target.get());
    stream->addListener(first.get());
    stream->addFrailListener(second.get());
    stream->write("abc", 3);
    EXPECT_EQ(stream->writeSome("de", 2), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3@0", "b:3@0", "a:2@3", "b:2@3"}));
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_EQ(stream->getPosition(), 5);

    stream->removeListener(first.get());
    stream->removeListener(second.get());
    log.clear();
    stream->write("f", 1);
    EXPECT_TRUE(log.empty());
    stream->close();
    EXPECT_TRUE(target->isClosed());
    EXPECT_TRUE(stream->isClosed());
}

TEST(ObservableStreamTest, CopyStopsBeforeARefusedPiece) {
    std::vector<std::string> log;
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    P<CObservableOutStream> stream = make<CObservableOutStream>(target.get());
    P<CRecordingListener> refusing = make<CRecordingListener>(log, "a", target.get(), 2);
    P<CRecordingListener> later = make<CRecordingListener>(log, "b", target.get());
    stream->addListener(refusing.get());
    stream->addListener(later.get());
    stream->copyFromObserved(streamWith("0123456789").get(), nullptr, 4);
    EXPECT_EQ(target->getSize(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:4@0", "b:4@0", "a:4@4"}));

    P<CMemoryIOStream> all = make<CMemoryIOStream>();
    P<CObservableOutStream> plain = make<CObservableOutStream>(all.get());
    char buffer[3];
    plain->copyFromObserved(streamWith("0123456789").get(), buffer, 3);
    EXPECT_EQ(all->getSize(), 10);
    plain->copyFromObserved(streamWith("").get(), buffer, 3);
    EXPECT_EQ(all->getSize(), 10);
    EXPECT_THROW(plain->copyFromObserved(streamWith("x").get(), buffer, 0), CInvalidArgError);
}

TEST(ObservableStreamTest, FrailListenerIsNotKeptAlive) {
    std::vector<std::string> log;
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    P<CObservableOutStream> stream = make<CObservableOutStream>(target.get());
    P<CRecordingListener> frail = make<CRecordingListener>(log, "f", target.get());
    P<CRecordingListener> owned = make<CRecordingListener>(log, "o", target.get());
    const int32_t frailBefore = frail->getReferenceCount();
    const int32_t ownedBefore = owned->getReferenceCount();
    stream->addFrailListener(frail.get());
    stream->addListener(owned.get());
    EXPECT_EQ(frail->getReferenceCount(), frailBefore);
    EXPECT_EQ(owned->getReferenceCount(), ownedBefore + 1);
    stream->write("x", 1);
    EXPECT_EQ(frail->getReferenceCount(), frailBefore);
    stream->removeListener(owned.get());
    EXPECT_EQ(owned->getReferenceCount(), ownedBefore);
    stream->removeListener(frail.get());
    EXPECT_EQ(frail->getReferenceCount(), frailBefore);
}

TEST(ObservableStreamTest, ListenerFailurePassesThroughUnwritten) {
    class CThrowing : public CObject, public virtual IOutStreamListener {
    public:
        bool onWrite(int32_t) override { throw CError(String(u"listener failed")); }
    };
    P<CMemoryIOStream> target = make<CMemoryIOStream>();
    P<CObservableOutStream> stream = make<CObservableOutStream>(target.get());
    P<CThrowing> listener = make<CThrowing>();
    stream->addListener(listener.get());
    EXPECT_THROW(stream->write("abc", 3), CError);
    EXPECT_EQ(target->getSize(), 0);
}
