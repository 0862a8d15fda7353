#pragma once

#include "chf/CChunkFile.h"
#include "chf/CMemStream.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Holds the first reference of a chunk-file object and drops it at scope end; `close`
// drops it earlier, so that lengths reach the stream in a chosen order.
template <class T> class Held {
public:
    explicit Held(T* object = nullptr) : m_object(object) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { close(); }
    void close() {
        if (m_object)
            m_object->release();
        m_object = nullptr;
    }
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }

private:
    T* m_object;
};

inline std::vector<unsigned char> bytesOf(chf::CMemStream* stream) {
    const unsigned char* data = stream->getBuffer();
    return std::vector<unsigned char>(data, data + stream->getSize());
}

inline std::vector<unsigned char> readFixture(const std::string& name) {
    std::ifstream in(std::string(CHF_TEST_DATA) + "/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline chf::CMemStream* memStreamWith(const std::vector<unsigned char>& bytes) {
    auto* stream = new chf::CMemStream();
    if (!bytes.empty())
        stream->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream->seek(0);
    return stream;
}

inline int64_t int64At(const std::vector<unsigned char>& bytes, size_t offset) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes.at(offset + i);
    return static_cast<int64_t>(value);
}

inline uint32_t idOf(const char* text) {
    return chf::CChunkIterator::makeId(text);
}
