#include "CMngArena.h"

#include "tessel/gui/CRGBAImage.h"

#include <cstdlib>

namespace tessel::gui::format::mng {

namespace {

thread_local CMngArena* t_arena = nullptr;

// Damaged files make libmng ask for wrapped-around or huge sizes; it handles a refusal as
// out of memory. The largest image within the bound takes twice its bytes at 16 bits.
constexpr mng_size_t kMaxRequest = mng_size_t(2 * CRGBAImage::kMaxBufferSize);

} // namespace

CMngArena::~CMngArena() {
    for (void* block : m_blocks)
        std::free(block);
}

CMngArena::Scope::Scope(CMngArena& arena) : m_previous(t_arena) {
    t_arena = &arena;
}

CMngArena::Scope::~Scope() {
    t_arena = m_previous;
}

mng_ptr MNG_DECL mngAlloc(mng_size_t length) {
    if (length > kMaxRequest)
        return nullptr;
    void* block = std::calloc(1, length);
    if (block && t_arena) {
        try {
            t_arena->m_blocks.insert(block);
        } catch (...) {
            std::free(block);
            return nullptr;
        }
    }
    return block;
}

void MNG_DECL mngFree(mng_ptr pointer, mng_size_t) {
    if (!pointer)
        return;
    if (t_arena)
        t_arena->m_blocks.erase(pointer);
    std::free(pointer);
}

} // namespace tessel::gui::format::mng
