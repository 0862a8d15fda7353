#include "kmx2/audio/CAudioChunk.h"

#include "tessel/CMemoryBlock.h"
#include "tessel/IDataInStream.h"
#include "tessel/IDataOutStream.h"

#include <bit>

namespace kmx2::audio {

CAudioChunk::CAudioChunk(double time, tessel::IMemoryBlock* data) : m_time(time), m_data(data) {
    if (!m_data)
        m_data = tessel::make<tessel::CMemoryBlock>();
}

double CAudioChunk::getTime() {
    return m_time;
}

uint8_t* CAudioChunk::getData() {
    return m_data->getData();
}

int32_t CAudioChunk::getSize() {
    return m_data->getSize();
}

tessel::P<tessel::IMemoryBlock> CAudioChunk::getMemoryBlock() {
    return m_data;
}

void CAudioChunk::writeTo(tessel::IDataOutStream* stream) {
    stream->writeInt64(std::bit_cast<int64_t>(m_time));
    m_data->writeTo(stream);
}

bool CAudioChunk::readFrom(tessel::IDataInStream* stream) {
    m_time = std::bit_cast<double>(stream->readInt64());
    return m_data->readFrom(stream);
}

} // namespace kmx2::audio
