#include "CMngArena.h"

#include "tessel/gui/CRGBAImage.h"

#include <cstdlib>

namespace tessel::gui::format::mng {

namespace {

thread_local CMngArena* t_arena = nullptr;

} // namespace

// Damaged files make libmng ask for wrapped-around or huge sizes; it handles a refusal as
// out of memory. One load may hold as much as the largest image the size bound allows.
const size_t CMngArena::kBudget = size_t(CRGBAImage::kMaxBufferSize);

CMngArena::~CMngArena() {
    for (const auto& [block, size] : m_blocks)
        std::free(block);
}

CMngArena::Scope::Scope(CMngArena& arena) : m_previous(t_arena) {
    t_arena = &arena;
}

CMngArena::Scope::~Scope() {
    t_arena = m_previous;
}

mng_ptr MNG_DECL mngAlloc(mng_size_t length) {
    CMngArena* arena = t_arena;
    if (length > CMngArena::kBudget || (arena && length > CMngArena::kBudget - arena->m_bytes))
        return nullptr;
    void* block = std::calloc(1, length);
    if (block && arena) {
        try {
            arena->m_blocks.emplace(block, length);
            arena->m_bytes += length;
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
    if (CMngArena* arena = t_arena) {
        auto found = arena->m_blocks.find(pointer);
        if (found != arena->m_blocks.end()) {
            arena->m_bytes -= found->second;
            arena->m_blocks.erase(found);
        }
    }
    std::free(pointer);
}

} // namespace tessel::gui::format::mng
