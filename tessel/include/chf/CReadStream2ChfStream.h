#pragma once

#include "chf/CBaseStream.h"

#include <cstdint>

namespace ursa {
class IReadStream;
}

// A read-only chunk-file stream over an engine read stream. The engine stream only moves
// forward, so a seek backward starts again from the beginning and skips.
class CReadStream2ChfStream : public chf::CBaseStream {
public:
    explicit CReadStream2ChfStream(ursa::IReadStream* stream);

    int64_t getPosition() override;
    int64_t getSize() override;
    void seek(int64_t position) override;
    void write(const void* source, int32_t count) override;
    void read(void* destination, int32_t count) override;
    void truncate(int64_t size) override;
    void extend(int64_t size) override;
    [[noreturn]] virtual void fail(int code);

protected:
    ~CReadStream2ChfStream() override;

private:
    ursa::IReadStream* m_stream;
};
