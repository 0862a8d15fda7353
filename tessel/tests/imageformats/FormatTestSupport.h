#pragma once

#include "../gui/LoaderFakes.h"

#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/IRGBAImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

inline std::string fixturePath(const std::string& name) {
    return std::string(TESSEL_IMAGEFORMATS_TEST_DATA) + "/" + name;
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline tessel::P<tessel::IURI> uriOf(const std::string& text) {
    return tessel::make<tessel::CURI>(tessel::String(text.c_str()));
}

inline tessel::P<tessel::IInStream> bytesStream(const std::string& bytes, const std::string& uri = std::string()) {
    return tessel::make<CBytesInStream>(bytes, uri.empty() ? nullptr : uriOf(uri));
}

inline tessel::P<tessel::IInStream> fixtureStream(const std::string& name) {
    return bytesStream(readFixture(name), "file://" + fixturePath(name));
}

// The pixel at (x, y) as R, G, B, A bytes, whatever the image's RGBA layout.
inline std::vector<int> pixelAt(tessel::gui::IImage* image, int32_t x, int32_t y) {
    tessel::gui::registerServices();
    tessel::P<tessel::gui::CRGBAImage> copy = tessel::make<tessel::gui::CRGBAImage>(image, formatRGBA());
    const uint8_t* p = copy->getFirstRow() + y * copy->getStride() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<uint8_t> bytesWritten(tessel::CMemoryIOStream* stream) {
    tessel::P<tessel::IMemoryBlock> block = stream->getMemoryBlock();
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

inline std::string asString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline std::u16string text(const tessel::String& s) {
    std::u16string out;
    for (int32_t i = 0; i < s->getLength(); ++i)
        out.push_back(static_cast<char16_t>(s->charAt(i)));
    return out;
}

// The chunks of a PNG or JNG file: type and data, in file order.
struct Chunk {
    std::string type;
    std::string data;
};

inline std::vector<Chunk> chunksOf(const std::string& file) {
    std::vector<Chunk> chunks;
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const uint32_t length = uint32_t(uint8_t(file[at])) << 24 | uint32_t(uint8_t(file[at + 1])) << 16 |
                                uint32_t(uint8_t(file[at + 2])) << 8 | uint8_t(file[at + 3]);
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// Runs a command line of the system's tools on a file we wrote to a temporary folder.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/tessel-imageformats-XXXXXX";
        m_path = mkdtemp(name) ? name : "";
    }
    ~TempFolder() {
        for (const std::string& file : m_files)
            std::remove(file.c_str());
        rmdir(m_path.c_str());
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = m_path + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        m_files.push_back(path);
        return path;
    }
    std::string path(const std::string& name) {
        m_files.push_back(m_path + "/" + name);
        return m_files.back();
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};
