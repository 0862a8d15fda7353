#pragma once

// libmng.h pulls in jpeglib.h, which needs stdio.h first.
#include <cstdio>

#include <libmng.h>

#include <cstddef>
#include <unordered_map>

namespace tessel::gui::format::mng {

// The memory of one libmng handle. libmng loses some row buffers when it stops on
// damaged data; whatever it has not given back is released with the arena. Every call
// into libmng for a handle runs inside an CMngArena::Scope of the handle's arena.
// An arena holds at most kBudget bytes at once: past it libmng is refused memory and
// gives up on the file as out of memory.
class CMngArena {
public:
    static const size_t kBudget;

    CMngArena() = default;
    CMngArena(const CMngArena&) = delete;
    CMngArena& operator=(const CMngArena&) = delete;
    ~CMngArena();

    class Scope {
    public:
        explicit Scope(CMngArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CMngArena* m_previous;
    };

private:
    friend mng_ptr MNG_DECL mngAlloc(mng_size_t length);
    friend void MNG_DECL mngFree(mng_ptr pointer, mng_size_t length);
    std::unordered_map<void*, size_t> m_blocks;
    size_t m_bytes = 0;
};

// A libmng handle cleaned up on every way out.
struct SMngHandle {
    mng_handle handle = nullptr;
    SMngHandle() = default;
    SMngHandle(const SMngHandle&) = delete;
    SMngHandle& operator=(const SMngHandle&) = delete;
    ~SMngHandle() {
        if (handle)
            mng_cleanup(&handle);
    }
};

// Zero-filled memory from the C heap, kept in the current arena.
mng_ptr MNG_DECL mngAlloc(mng_size_t length);
void MNG_DECL mngFree(mng_ptr pointer, mng_size_t length);

} // namespace tessel::gui::format::mng
