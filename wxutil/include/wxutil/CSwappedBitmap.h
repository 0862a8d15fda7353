#pragma once

#include "tessel/CObject.h"
#include "tessel/IDynamicMemoryObject.h"
#include "tessel/P.h"

#include <wx/bitmap.h>
#include <wx/stream.h>

namespace tessel {
class IInStream;
class IOutStream;
} // namespace tessel

namespace wxutil {

// A bitmap that the swap storage can move out of memory (as PNG) and back.
class CSwappedBitmap : public virtual tessel::IDynamicMemoryObject, public tessel::CObject {
public:
    // wx output over a base-library stream; every block is reported written.
    class CwxOutStreamMapper : public wxOutputStream {
    public:
        explicit CwxOutStreamMapper(tessel::IOutStream* stream) : m_stream(stream) {}

    protected:
        size_t OnSysWrite(const void* buffer, size_t size) override;

    private:
        tessel::IOutStream* m_stream;
    };

    // wx input over a base-library stream.
    class CwxInStreamMapper : public wxInputStream {
    public:
        explicit CwxInStreamMapper(tessel::IInStream* stream) : m_stream(stream) {}

    protected:
        size_t OnSysRead(void* buffer, size_t size) override;

    private:
        tessel::IInStream* m_stream;
    };

    // Takes over the bitmap.
    explicit CSwappedBitmap(wxBitmap* bitmap);
    ~CSwappedBitmap() override;

    // Writes "png" and the picture, then drops the bitmap.
    void swapOut(tessel::IOutStream* stream) override;
    // tessel::CError for data that swapOut did not write.
    void swapIn(tessel::IInStream* stream) override;

    // Null while swapped out.
    wxBitmap* getBitmap() const { return m_bitmap; }

private:
    wxBitmap* m_bitmap;
};

} // namespace wxutil
