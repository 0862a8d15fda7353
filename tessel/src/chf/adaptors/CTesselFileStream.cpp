#include "chf/CTesselFileStream.h"

#include "tessel/IIOStream.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IPathes.h"
#include "tessel/ISeekableIOStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IStreamManager.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace chf {

using tessel::P;

CTesselFileStream::CTesselFileStream(const tessel::String& path, int32_t mode) {
    P<tessel::IStreamManager> manager = tessel::getStreamManager();
    P<tessel::IURI> uri = tessel::getPathes()->toURI(path);
    if (mode == eRead)
        m_stream = manager->createInStream(*uri, tessel::eShareRead);
    else
        m_stream = manager->createSeekableIOStream(*uri, tessel::eShareExclusive,
                                                   mode == eReadWriteCreate ? tessel::eCreateAlways
                                                                            : tessel::eOpenAlways,
                                                   false);
}

CTesselFileStream::CTesselFileStream(tessel::IStreamBase* stream) : m_stream(stream) {}

CTesselFileStream::~CTesselFileStream() = default;

void CTesselFileStream::fail(int) {
    throw std::exception();
}

int64_t CTesselFileStream::getPosition() {
    return m_stream->getPosition();
}

int64_t CTesselFileStream::getSize() {
    return m_stream->getSize();
}

void CTesselFileStream::seek(int64_t position) {
    if (auto* in = tessel::queryCast<tessel::ISeekableInStream>(m_stream.get()))
        in->seek(position);
    else if (auto* io = tessel::queryCast<tessel::ISeekableIOStream>(m_stream.get()))
        io->seek(position);
    else if (auto* out = tessel::queryCast<tessel::ISeekableOutStream>(m_stream.get()))
        out->seek(position);
    else
        fail(0);
}

void CTesselFileStream::read(void* destination, int32_t count) {
    auto* in = tessel::queryCast<tessel::IInStream>(m_stream.get());
    // Returning without the bytes would leave the caller's buffer unread.
    if (!in)
        fail(0);
    in->readExactly(destination, count);
}

void CTesselFileStream::write(const void* source, int32_t count) {
    if (auto* io = tessel::queryCast<tessel::IIOStream>(m_stream.get()))
        io->write(source, count);
    else if (auto* out = tessel::queryCast<tessel::IOutStream>(m_stream.get()))
        out->write(source, count);
    else
        fail(0);
}

void CTesselFileStream::truncate(int64_t) {
    fail(0);
}

void CTesselFileStream::extend(int64_t size) {
    const int64_t length = getSize();
    const int64_t position = getPosition();
    const int64_t growth = size - length;
    if (growth <= 0)
        return;
    if (growth >= (int64_t(1) << 32))
        fail(0);
    // Zeros go out in blocks: growth near 4 GiB must not need as much memory.
    std::vector<unsigned char> zeros(static_cast<size_t>(std::min<int64_t>(growth, 65536)), 0);
    seek(length);
    for (int64_t done = 0; done < growth;) {
        const auto block = static_cast<int32_t>(std::min<int64_t>(growth - done, int64_t(zeros.size())));
        write(zeros.data(), block);
        done += block;
    }
    if (getSize() != size)
        fail(0);
    seek(position);
}

} // namespace chf
