#include "tessel/gui/resample.h"

#include "tessel/gui/parallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace tessel::gui {

namespace {

constexpr int32_t kEncodeScale = 200000;
constexpr int32_t kEncodeSize = 250000;

float g_linear[256];
uint8_t g_encode[kEncodeSize];
std::once_flag g_tablesOnce;

void buildTables() {
    for (int i = 0; i < 256; ++i)
        g_linear[i] = static_cast<float>(std::pow(i / 255.0, 2.2));
    for (int j = 0; j <= kEncodeScale; ++j)
        g_encode[j] = static_cast<uint8_t>(std::pow(static_cast<double>(j) / kEncodeScale, 0.45454545454545453) * 255.0);
    std::memset(g_encode + kEncodeScale + 1, 255, kEncodeSize - kEncodeScale - 1);
}

void ensureTables() {
    std::call_once(g_tablesOnce, buildTables);
}

bool nothingToDo(const uint8_t* source, int32_t sw, int32_t sh, uint8_t* destination, int32_t dw, int32_t dh) {
    return !source || !destination || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0;
}

// A source column or row and its weight.
struct Tap {
    int32_t index;
    double weight;
};

// Taps of one destination column (or row) and the sum their weights are divided by.
struct TapList {
    std::vector<Tap> taps;
    double total = 1.0;
};

// The encoding table's index of a linear value times 200,000. Weights that sum to 1 up to
// rounding must not lose a step against the value itself, so a hair is added first.
int32_t encodeIndex(double scaled) {
    return static_cast<int32_t>(std::clamp(scaled + 1e-6, 0.0, double(kEncodeSize - 1)));
}

float lanczosWeight(float t) {
    if (t == 0.0f)
        return 1.0f;
    const float pi = 3.141593f;
    const float pt = pi * t;
    return 2.0f * std::sin(pt) * std::sin(pt / 2.0f) / (pt * pt);
}

std::vector<TapList> lanczosTaps(int32_t destinationSize, int32_t sourceSize, float scale) {
    std::vector<TapList> lists(static_cast<size_t>(destinationSize));
    for (int32_t d = 0; d < destinationSize; ++d) {
        const float c = (static_cast<float>(d) + 0.5f) * scale;
        const int32_t first = std::max(0, static_cast<int32_t>(c - 2.0f));
        const int32_t end = std::min(static_cast<int32_t>(std::ceil(c + 2.0f)), sourceSize);
        TapList& list = lists[static_cast<size_t>(d)];
        double sum = 0.0;
        for (int32_t i = first; i < end; ++i) {
            const float t = ((static_cast<float>(i) + 0.5f) - c) / 1.25f;
            const float w = lanczosWeight(t);
            list.taps.push_back({i, w});
            sum += w;
        }
        if (sum == 0.0) {
            // No usable weight (a very small source): the nearest pixel alone.
            list.taps.assign(1, {std::min(static_cast<int32_t>(c), sourceSize - 1), 1.0});
            sum = 1.0;
        }
        for (Tap& tap : list.taps)
            tap.weight /= sum;
    }
    return lists;
}

// The covered source cells of the interval [start, end), clipped to the source.
TapList areaTaps(float start, float end, int32_t sourceSize) {
    TapList list;
    const float limit = std::min(end, static_cast<float>(sourceSize));
    float s = start;
    double covered = 0.0;
    while (s < limit) {
        const int32_t index = static_cast<int32_t>(s);
        if (index >= sourceSize)
            break;
        const float next = std::floor(s + 1.0f);
        const float w = std::min(limit - s, next - s);
        list.taps.push_back({index, w});
        covered += w;
        s = next;
    }
    if (list.taps.empty()) {
        list.taps.push_back({std::clamp(static_cast<int32_t>(start), 0, sourceSize - 1), 1.0});
        covered = 1.0;
    }
    list.total = covered;
    return list;
}

void filteredLanczos(const uint8_t* source, int32_t sw, int32_t sh, int64_t sstride, uint8_t* out, int32_t dw,
                     int32_t dh, int64_t dstride, float sx, float sy) {
    const std::vector<TapList> columns = lanczosTaps(dw, sw, sx);
    const std::vector<TapList> rows = lanczosTaps(dh, sh, sy);
    for (int32_t y = 0; y < dh; ++y) {
        uint8_t* target = out + y * dstride;
        const TapList& rowTaps = rows[static_cast<size_t>(y)];
        for (int32_t x = 0; x < dw; ++x) {
            const TapList& columnTaps = columns[static_cast<size_t>(x)];
            for (int k = 0; k < 4; ++k) {
                double sum = 0.0;
                for (const Tap& r : rowTaps.taps) {
                    const uint8_t* line = source + r.index * sstride + k;
                    double rowSum = 0.0;
                    for (const Tap& c : columnTaps.taps)
                        rowSum += c.weight * g_linear[line[static_cast<int64_t>(c.index) * 4]];
                    sum += r.weight * rowSum;
                }
                sum = std::clamp(sum, 0.0, 1.0);
                target[x * 4 + k] = g_encode[encodeIndex(sum * kEncodeScale)];
            }
        }
    }
}

void filteredArea(const uint8_t* source, int32_t sw, int32_t sh, int64_t sstride, uint8_t* out, int32_t dw, int32_t dh,
                  int64_t dstride, float sx, float sy) {
    std::vector<TapList> columns(static_cast<size_t>(dw));
    float start = 0.0f;
    for (int32_t x = 0; x < dw; ++x) {
        const float end = start + sx;
        columns[static_cast<size_t>(x)] = areaTaps(start, end, sw);
        start = end;
    }
    for (int32_t y = 0; y < dh; ++y) {
        const TapList rowTaps = areaTaps(static_cast<float>(y) * sy, static_cast<float>(y + 1) * sy, sh);
        uint8_t* target = out + y * dstride;
        for (int32_t x = 0; x < dw; ++x) {
            const TapList& columnTaps = columns[static_cast<size_t>(x)];
            const double total = columnTaps.total * rowTaps.total;
            for (int k = 0; k < 4; ++k) {
                double sum = 0.0;
                for (const Tap& r : rowTaps.taps) {
                    const uint8_t* line = source + r.index * sstride + k;
                    for (const Tap& c : columnTaps.taps)
                        sum += r.weight * c.weight * g_linear[line[static_cast<int64_t>(c.index) * 4]];
                }
                target[x * 4 + k] = g_encode[encodeIndex(sum * kEncodeScale / total)];
            }
        }
    }
}

} // namespace

const float* getLinearisationTable() {
    ensureTables();
    return g_linear;
}

const uint8_t* getEncodingTable() {
    ensureTables();
    return g_encode;
}

void resampleNearest(const uint8_t* source, int32_t sw, int32_t sh, int32_t sourceStride, uint8_t* destination,
                     int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t destinationStride) {
    if (nothingToDo(source, sw, sh, destination, dw, dh))
        return;
    const int64_t sstride = sourceStride;
    const int64_t dstride = destinationStride;
    uint8_t* out = destination + dy * dstride + static_cast<int64_t>(dx) * 4;
    // Steps rounded up, so that the last pixel reaches the last source pixel even when the
    // sizes do not divide (2 to 4 lost the second column); positions are clamped to it.
    auto step = [](int32_t from, int32_t to) -> int64_t {
        return to > 1 ? (((static_cast<int64_t>(from) << 16) - 0x10000) + (to - 2)) / (to - 1) : 0;
    };
    const int64_t stepY = step(sh, dh);
    const int64_t stepX = step(sw, dw);
    const int64_t lastColumn = sw - 1;
    const int64_t lastRow = sh - 1;
    parallelRows(dh, [&](int32_t y) {
        const uint8_t* line = source + std::min((y * stepY) >> 16, lastRow) * sstride;
        uint8_t* target = out + y * dstride;
        int64_t position = 0;
        for (int32_t x = 0; x < dw; ++x, position += stepX)
            std::memcpy(target + static_cast<int64_t>(x) * 4, line + std::min(position >> 16, lastColumn) * 4, 4);
    });
}

void resampleBilinear(const uint8_t* source, int32_t sw, int32_t sh, int32_t sourceStride, uint8_t* destination,
                      int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t destinationStride) {
    if (nothingToDo(source, sw, sh, destination, dw, dh))
        return;
    const int64_t sstride = sourceStride;
    const int64_t dstride = destinationStride;
    uint8_t* out = destination + dy * dstride + static_cast<int64_t>(dx) * 4;
    const int64_t stepX = dw >= 2 ? (static_cast<int64_t>(sw) << 16) / dw : 0;
    const int64_t stepY = dh >= 2 ? (static_cast<int64_t>(sh) << 16) / dh : 0;
    const int64_t lastColumn = sw < 2 ? 0 : sw - 1;
    const int64_t lastRow = sh - 1;
    parallelRows(dh, [&](int32_t y) {
        const int64_t s = y * stepY;
        const int64_t row = std::min<int64_t>(s >> 16, lastRow);
        const uint32_t v = static_cast<uint32_t>((s >> 8) & 0xFF);
        const uint8_t* upper = source + row * sstride;
        const uint8_t* lower = row < lastRow ? upper + sstride : upper;
        uint8_t* target = out + y * dstride;
        int64_t h = 0;
        for (int32_t x = 0; x < dw; ++x, h += stepX) {
            const int64_t column = h >> 16;
            const uint32_t w = static_cast<uint32_t>((h >> 8) & 0xFF);
            const int64_t c0 = std::min(column, lastColumn) * 4;
            const int64_t c1 = std::min(column + 1, lastColumn) * 4;
            uint8_t* pixel = target + static_cast<int64_t>(x) * 4;
            for (int k = 0; k < 3; ++k) {
                const uint32_t ua = upper[c0 + k], ub = upper[c1 + k];
                const uint32_t la = lower[c0 + k], lb = lower[c1 + k];
                const uint32_t up = (ua + ((ub * w) >> 8) - ((ua * w) >> 8)) & 0xFF;
                const uint32_t lo = (la + ((lb * w) >> 8) - ((la * w) >> 8)) & 0xFF;
                pixel[k] = static_cast<uint8_t>((up + ((lo * v) >> 8) - ((up * v) >> 8)) & 0xFF);
            }
            pixel[3] = upper[c0 + 3];
        }
    });
}

void resampleFiltered(const uint8_t* source, int32_t sw, int32_t sh, int32_t sourceStride, uint8_t* destination,
                      int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t destinationStride) {
    if (nothingToDo(source, sw, sh, destination, dw, dh))
        return;
    const float sx = static_cast<float>(sw) / static_cast<float>(dw);
    const float sy = static_cast<float>(sh) / static_cast<float>(dh);
    ensureTables();
    const int64_t dstride = destinationStride;
    uint8_t* out = destination + dy * std::abs(dstride) + static_cast<int64_t>(dx) * 4;
    if (sx <= 1.0f && sy <= 1.0f)
        filteredLanczos(source, sw, sh, sourceStride, out, dw, dh, dstride, sx, sy);
    else
        filteredArea(source, sw, sh, sourceStride, out, dw, dh, dstride, sx, sy);
}

} // namespace tessel::gui
