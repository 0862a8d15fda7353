#pragma once

#include "chf/CBaseStream.h"
#include "tessel/IStreamBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace chf {

// A chunk-file stream over a base-library stream opened from a local path. It cannot
// shrink, so `remove` and `truncate` throw.
class CTesselFileStream : public CBaseStream {
public:
    // How the file is opened: for reading only, or for reading and writing with the file
    // created anew or opened when it exists (and created when not).
    enum EOpenMode : int32_t { eRead = 1, eReadWriteCreate = 2, eReadWriteOpen = 3 };

    // The base library's errors (file not found, access denied) pass through.
    CTesselFileStream(const tessel::String& path, int32_t mode);
    // Over a stream that is already open; it is held from then on.
    explicit CTesselFileStream(tessel::IStreamBase* stream);

    int64_t getPosition() override;
    int64_t getSize() override;
    void seek(int64_t position) override;
    void write(const void* source, int32_t count) override;
    void read(void* destination, int32_t count) override;
    void truncate(int64_t size) override;
    // Appends zero bytes; a growth of 4 GiB or more is refused.
    void extend(int64_t size) override;
    [[noreturn]] virtual void fail(int code);

protected:
    ~CTesselFileStream() override;

private:
    tessel::P<tessel::IStreamBase> m_stream;
};

} // namespace chf
