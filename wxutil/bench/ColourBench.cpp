// Converts FRAMES pictures of WIDTH x HEIGHT from BGRA to NV12 (and back with --back) and
// prints the seconds taken; bench/colourconversion.sh compares it with ffmpeg.
#include "wxutil/colourConversion.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const int width = argc > 1 ? std::atoi(argv[1]) : 1920;
    const int height = argc > 2 ? std::atoi(argv[2]) : 1080;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 200;
    const bool back = argc > 4 && std::strcmp(argv[4], "--back") == 0;
    std::vector<uint8_t> rgb(size_t(width) * height * 4);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 31 + i / 4096);
    std::vector<uint8_t> luma(size_t(width) * height), chroma(size_t(width) * ((height + 1) / 2) + 2);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        wxutil::rgbToNv12(width, height, rgb.data(), luma.data(), chroma.data());
        if (back)
            wxutil::nv12ToRgb(width, height, luma.data(), chroma.data(), rgb.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f\n", seconds);
    return luma[0] == 0xff ? 1 : 0;
}
