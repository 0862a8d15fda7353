#pragma once

#include "freeimage/CFreeImageFactory.h"

#include "tessel/CObject.h"
#include "tessel/ILog.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"
#include "tessel/gui/services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace freeimage::test {

// Every entry, for checks of what a reader or writer warned about.
class RecordingLog : public tessel::CObject, public virtual tessel::ILog {
public:
    void setFormat(const tessel::String&, const tessel::String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const tessel::String& component, const tessel::String& message, int64_t) override {
        entries.push_back({level, utf8(component), utf8(message)});
    }
    static std::string utf8(const tessel::String& text) {
        if (!text.get() || text->isNull())
            return {};
        tessel::String u = tessel::toUTF8(text);
        return std::string(reinterpret_cast<const char*>(u->getData()), size_t(u->getByteLength()));
    }
    struct Entry {
        int32_t level;
        std::string component;
        std::string message;
    };
    std::vector<Entry> entries;
};

inline std::string utf8(const tessel::String& text) {
    return RecordingLog::utf8(text);
}

// The standard output of a command line of the test's own, without final line ends.
inline std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe))
        out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

inline bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A folder of the test's own, removed at the end.
class FreeImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As a program that uses the gui area does; saving converts through its services.
        tessel::gui::registerServices();
        char pattern[] = "/tmp/freeimage-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        factory = tessel::make<CFreeImageFactory>();
        log = tessel::make<RecordingLog>();
        factory->setLog(log.get());
    }
    void TearDown() override {
        factory = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    // Makes a picture with ImageMagick; the arguments come before the output path.
    std::string magick(const std::string& arguments, const std::string& name) {
        const std::string out = path(name);
        run("/usr/bin/convert " + arguments + " '" + out + "' 2>&1");
        return out;
    }
    tessel::P<IFreeImageReader> reader(const std::string& file) {
        return factory->createReader(tessel::fromUTF8(file.c_str()), nullptr);
    }
    bool logged(const std::string& part) const {
        for (const auto& entry : log->entries)
            if (entry.message.find(part) != std::string::npos)
                return true;
        return false;
    }
    static std::vector<uint8_t> bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder;
    tessel::P<CFreeImageFactory> factory;
    tessel::P<RecordingLog> log;
};

// The output of a reader as 4-byte pixels; 24-bit output gets alpha 255.
struct Pixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* at(int32_t x, int32_t y) const { return bytes.data() + (size_t(y) * width + x) * 4; }
};

inline Pixels copyOut(IFreeImageReader* reader, int32_t bytesPerPixel) {
    Pixels out;
    out.width = reader->getWidth();
    out.height = reader->getHeight();
    const int32_t stride = out.width * bytesPerPixel;
    std::vector<uint8_t> raw(size_t(stride) * out.height);
    reader->copyPixels(raw.data(), stride);
    out.bytes.resize(size_t(out.width) * out.height * 4);
    for (int32_t y = 0; y < out.height; ++y)
        for (int32_t x = 0; x < out.width; ++x) {
            const uint8_t* p = raw.data() + size_t(y) * stride + size_t(x) * bytesPerPixel;
            uint8_t* q = out.bytes.data() + (size_t(y) * out.width + x) * 4;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = bytesPerPixel == 4 ? p[3] : 255;
        }
    return out;
}

} // namespace freeimage::test
