#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "chf/CChunkFile.h"
#include "chf/CMemStream.h"

#include <exception>
#include <typeinfo>
#include <vector>

using namespace chf;

namespace {

// The container's objects are counted by hand; this gives one back on every way out.
template <class T> struct SHeld {
    T* object;
    explicit SHeld(T* held) : object(held) {}
    ~SHeld() {
        if (object)
            object->release();
    }
    SHeld(const SHeld&) = delete;
    SHeld& operator=(const SHeld&) = delete;
};

void walk(CChunkIterator* iterator, int depth) {
    std::vector<unsigned char> buffer(256);
    while (iterator->next()) {
        iterator->getId();
        if (depth < 4) {
            SHeld<CChunkIterator> inner(iterator->openIterator());
            walk(inner.object, depth + 1);
        }
        SHeld<CChunkStream> chunk(iterator->openChunk());
        const int64_t length = chunk.object->getSize();
        chunk.object->read(buffer.data(), int32_t(std::min<int64_t>(length, int64_t(buffer.size()))));
    }
}

} // namespace

// Chunk files as the engine's projects and images hold them; the container reports
// damage with a plain std::exception.
TAVISTREL_FUZZ_TARGET(chunkfile) {
    try {
        SHeld<CMemStream> stream(new CMemStream());
        stream.object->write(data, int32_t(size));
        stream.object->seek(0);
        SHeld<CChunkFile> file(CChunkFile::open(stream.object));
        walk(file.object, 0);
    } catch (const std::exception& error) {
        if (typeid(error) != typeid(std::exception))
            throw;
    }
}
