#include "wxutil/colourConversion.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace wxutil {

namespace {

inline int32_t clampByte(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline uint8_t lumaOf(int32_t r, int32_t g, int32_t b) {
    return static_cast<uint8_t>(std::min(clampByte((8416 * r + 16520 * g + 3208 * b + 540672) >> 15), 235));
}

// Runs fn(first, last) over the row pairs [0, count), split over threads when the
// picture is large enough to pay for them.
template <class F> void forRowPairs(int32_t count, int32_t width, F&& fn) {
    const int64_t pixels = int64_t(count) * 2 * width;
    unsigned threads = std::thread::hardware_concurrency();
    if (threads == 0)
        threads = 1;
    threads = std::min<unsigned>(threads, 8);
    if (count < 2 || pixels < (1 << 17) || threads == 1) {
        fn(0, count);
        return;
    }
    threads = std::min<unsigned>(threads, unsigned(count));
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    const int32_t step = (count + int32_t(threads) - 1) / int32_t(threads);
    for (int32_t first = step; first < count; first += step)
        workers.emplace_back([&fn, first, last = std::min(count, first + step)] { fn(first, last); });
    fn(0, std::min(count, step));
    for (std::thread& worker : workers)
        worker.join();
}

// One pair of RGB rows (the same row twice at an odd end) to two luma rows and one row of
// chroma samples, written `chromaStep` bytes apart.
void rgbRowsToYuv(int32_t width, const uint8_t* row0, const uint8_t* row1, uint8_t* luma0, uint8_t* luma1,
                  uint8_t* cb, uint8_t* cr, int32_t chromaStep) {
    const int32_t evenWidth = width & ~1;
    for (int32_t x = 0; x < evenWidth; x += 2) {
        const uint8_t* a = row0 + 4 * x;
        const uint8_t* b = row1 + 4 * x;
        luma0[x] = lumaOf(a[2], a[1], a[0]);
        luma0[x + 1] = lumaOf(a[6], a[5], a[4]);
        luma1[x] = lumaOf(b[2], b[1], b[0]);
        luma1[x + 1] = lumaOf(b[6], b[5], b[4]);
        const int32_t blue = (a[0] + a[4] + b[0] + b[4]) >> 2;
        const int32_t green = (a[1] + a[5] + b[1] + b[5]) >> 2;
        const int32_t red = (a[2] + a[6] + b[2] + b[6]) >> 2;
        const int32_t crValue = (14392 * red - 12052 * green - 2340 * blue + 4210688) >> 15;
        const int32_t cbValue = (-4856 * red - 9496 * green + 14392 * blue + 4210688) >> 15;
        cr[(x / 2) * chromaStep] = static_cast<uint8_t>(std::min(clampByte(crValue), 240));
        cb[(x / 2) * chromaStep] = static_cast<uint8_t>(std::min(clampByte(cbValue), 240));
    }
    if (width & 1) {
        const int32_t x = width - 1;
        const uint8_t* a = row0 + 4 * x;
        const uint8_t* b = row1 + 4 * x;
        luma0[x] = lumaOf(a[2], a[1], a[0]);
        luma1[x] = lumaOf(b[2], b[1], b[0]);
        const int32_t blue = (2 * a[0] + 2 * b[0]) >> 2;
        const int32_t green = (2 * a[1] + 2 * b[1]) >> 2;
        const int32_t red = (2 * a[2] + 2 * b[2]) >> 2;
        const int32_t crValue = (14392 * red - 12052 * green - 2340 * blue + 4210688) >> 15;
        const int32_t cbValue = (-4856 * red - 9496 * green + 14392 * blue + 4210688) >> 15;
        cr[(x / 2) * chromaStep] = static_cast<uint8_t>(std::min(clampByte(crValue), 240));
        cb[(x / 2) * chromaStep] = static_cast<uint8_t>(std::min(clampByte(cbValue), 240));
    }
}

inline void yuvToPixel(int32_t y, int32_t u, int32_t v, uint8_t* out) {
    y -= 16;
    u -= 128;
    v -= 128;
    out[2] = static_cast<uint8_t>(clampByte((9535 * y + 13074 * v) >> 13));
    out[1] = static_cast<uint8_t>(clampByte((9535 * y - 3203 * u - 6660 * v) >> 13));
    out[0] = static_cast<uint8_t>(clampByte((9535 * y + 16531 * u) >> 13));
    out[3] = 255;
}

void yuvRowToRgb(int32_t width, const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int32_t chromaStep,
                 uint8_t* rgb) {
    for (int32_t x = 0; x < width; ++x)
        yuvToPixel(luma[x], cb[(x / 2) * chromaStep], cr[(x / 2) * chromaStep], rgb + 4 * x);
}

bool toYuv(int32_t width, int32_t height, const uint8_t* rgb, uint8_t* luma, uint8_t* cb, uint8_t* cr,
           int32_t chromaStride, int32_t chromaStep) {
    if (width <= 0 || height <= 0 || !rgb || !luma || !cb || !cr)
        return width <= 0 || height <= 0;
    const int64_t rgbStride = int64_t(width) * 4;
    const int32_t rows = (height + 1) / 2;
    forRowPairs(rows, width, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            const int32_t y0 = 2 * i;
            const int32_t y1 = std::min(y0 + 1, height - 1);
            rgbRowsToYuv(width, rgb + y0 * rgbStride, rgb + y1 * rgbStride, luma + int64_t(y0) * width,
                         luma + int64_t(y1) * width, cb + int64_t(i) * chromaStride, cr + int64_t(i) * chromaStride,
                         chromaStep);
        }
    });
    return true;
}

bool fromYuv(int32_t width, int32_t height, const uint8_t* luma, const uint8_t* cb, const uint8_t* cr,
             int32_t chromaStride, int32_t chromaStep, uint8_t* rgb) {
    if (width <= 0 || height <= 0 || !rgb || !luma || !cb || !cr)
        return width <= 0 || height <= 0;
    const int64_t rgbStride = int64_t(width) * 4;
    const int32_t rows = (height + 1) / 2;
    forRowPairs(rows, width, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            const uint8_t* cbRow = cb + int64_t(i) * chromaStride;
            const uint8_t* crRow = cr + int64_t(i) * chromaStride;
            for (int32_t y = 2 * i; y < std::min(2 * i + 2, height); ++y)
                yuvRowToRgb(width, luma + int64_t(y) * width, cbRow, crRow, chromaStep, rgb + y * rgbStride);
        }
    });
    return true;
}

} // namespace

extern "C" {

bool rgbToNv12(int32_t width, int32_t height, const uint8_t* rgb, uint8_t* luma, uint8_t* chroma) {
    const int32_t stride = 2 * ((width + 1) / 2);
    return toYuv(width, height, rgb, luma, chroma, chroma ? chroma + 1 : nullptr, stride, 2);
}

bool rgbToI420(int32_t width, int32_t height, const uint8_t* rgb, uint8_t* luma, uint8_t* cb, uint8_t* cr) {
    return toYuv(width, height, rgb, luma, cb, cr, (width + 1) / 2, 1);
}

bool nv12ToRgb(int32_t width, int32_t height, const uint8_t* luma, const uint8_t* chroma, uint8_t* rgb) {
    const int32_t stride = 2 * ((width + 1) / 2);
    return fromYuv(width, height, luma, chroma, chroma ? chroma + 1 : nullptr, stride, 2, rgb);
}

bool i420ToRgb(int32_t width, int32_t height, const uint8_t* luma, const uint8_t* cb, const uint8_t* cr,
               uint8_t* rgb) {
    return fromYuv(width, height, luma, cb, cr, (width + 1) / 2, 1, rgb);
}

bool packedYuv422ToRgb(int32_t width, int32_t height, const uint8_t* packed, uint8_t* rgb) {
    if (width <= 0 || height <= 0)
        return true;
    if (!packed || !rgb)
        return false;
    const int64_t groups = int64_t(width) * height / 2;
    for (int64_t g = 0; g < groups; ++g) {
        const uint8_t* in = packed + 4 * g;
        uint8_t* out = rgb + 8 * g;
        const int32_t e = in[1] - 128;
        const int32_t d = in[3] - 128;
        for (int k = 0; k < 2; ++k) {
            const int32_t c = in[2 * k] - 16;
            out[4 * k] = static_cast<uint8_t>(clampByte((298 * c + 409 * e + 128) >> 8));
            out[4 * k + 1] = static_cast<uint8_t>(clampByte((298 * c - 100 * d - 208 * e + 128) >> 8));
            out[4 * k + 2] = static_cast<uint8_t>(clampByte((298 * c + 516 * d + 128) >> 8));
            out[4 * k + 3] = 255;
        }
    }
    return true;
}

bool rgbToHsv(uint8_t red, uint8_t green, uint8_t blue, double* hue, double* saturation, double* value) {
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double lo = std::min({r, g, b});
    const double hi = std::max({r, g, b});
    const double d = hi - lo;
    double h = 0;
    double s = 0;
    if (d != 0) {
        s = d / hi;
        const double dr = ((hi - r) / 6 + d / 2) / d;
        const double dg = ((hi - g) / 6 + d / 2) / d;
        const double db = ((hi - b) / 6 + d / 2) / d;
        if (r == hi)
            h = db - dg;
        else if (g == hi)
            h = 1.0 / 3 + dr - db;
        else
            h = 2.0 / 3 + dg - dr;
        if (h < 0)
            h += 1;
        else if (h > 1)
            h -= 1;
    }
    if (hue)
        *hue = h;
    if (saturation)
        *saturation = s;
    if (value)
        *value = hi;
    return true;
}

bool hsvToRgb(double hue, double saturation, double value, uint8_t* red, uint8_t* green, uint8_t* blue) {
    double r = value;
    double g = value;
    double b = value;
    if (saturation != 0) {
        double h = hue * 6;
        if (h >= 6)
            h = 0;
        const double i = std::floor(h);
        const double f = h - i;
        const double p = value * (1 - saturation);
        const double q = value * (1 - saturation * f);
        const double t = value * (1 - saturation * (1 - f));
        switch (static_cast<int>(i)) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        default: r = value, g = p, b = q; break;
        }
    }
    const auto toByte = [](double v) { return static_cast<uint8_t>(std::clamp(v * 255, 0.0, 255.0)); };
    if (red)
        *red = toByte(r);
    if (green)
        *green = toByte(g);
    if (blue)
        *blue = toByte(b);
    return true;
}

} // extern "C"

} // namespace wxutil
