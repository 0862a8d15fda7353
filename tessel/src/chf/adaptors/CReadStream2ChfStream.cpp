#include "chf/CReadStream2ChfStream.h"

#include "ursa/IReadStream.h"

#include <algorithm>
#include <exception>

namespace {

enum EFailure { eSeekFailed = 2, eNotWritable = 3, eReadFailed = 4, eNoTruncate = 5, eNoExtend = 6 };

} // namespace

CReadStream2ChfStream::CReadStream2ChfStream(ursa::IReadStream* stream) : m_stream(stream) {
    m_stream->AddRef();
}

CReadStream2ChfStream::~CReadStream2ChfStream() {
    m_stream->Release();
}

void CReadStream2ChfStream::fail(int) {
    throw std::exception();
}

int64_t CReadStream2ChfStream::getPosition() {
    return static_cast<int64_t>(m_stream->GetPosition());
}

int64_t CReadStream2ChfStream::getSize() {
    return static_cast<int64_t>(m_stream->GetSize());
}

void CReadStream2ChfStream::read(void* destination, int32_t count) {
    if (count < 0 || !m_stream->ReadExact(destination, static_cast<uint32_t>(count)))
        fail(eReadFailed);
}

void CReadStream2ChfStream::seek(int64_t position) {
    if (position < 0)
        fail(eSeekFailed);
    bool rewound = false;
    for (;;) {
        const auto current = static_cast<int64_t>(m_stream->GetPosition());
        if (current == position)
            return;
        if (position < current) {
            // A stream that rewinds but does not get back in front of the target would
            // loop for ever.
            if (rewound || !m_stream->Rewind())
                fail(eSeekFailed);
            rewound = true;
        } else {
            const auto step = static_cast<uint32_t>(std::min<int64_t>(position - current, INT32_MAX));
            if (!m_stream->Skip(step) || static_cast<int64_t>(m_stream->GetPosition()) <= current)
                fail(eSeekFailed);
        }
    }
}

void CReadStream2ChfStream::write(const void*, int32_t) {
    fail(eNotWritable);
}

void CReadStream2ChfStream::truncate(int64_t) {
    fail(eNoTruncate);
}

void CReadStream2ChfStream::extend(int64_t) {
    fail(eNoExtend);
}
