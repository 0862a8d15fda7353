#include "tessel/media/CVolumeHelper.h"

#include "tessel/CStringFormat.h"
#include "tessel/ILogManager.h"
#include "tessel/media/CAudioFormat.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace tessel::media {

namespace {

double levelOf(const uint8_t* sample, int32_t bytesPerSample) {
    switch (bytesPerSample) {
    case 1:
        return std::fabs(int8_t(sample[0]) / 127.0);
    case 2: {
        int16_t value;
        std::memcpy(&value, sample, 2);
        return std::fabs(value / 32767.0);
    }
    case 4: {
        int32_t value;
        std::memcpy(&value, sample, 4);
        return std::fabs(value / 2147483647.0);
    }
    default:
        return 0.0;
    }
}

// Product truncated toward zero and held inside the sample range: above 1.0 a sample
// that would wrap is clipped instead.
template <class T> void scale(uint8_t* data, int32_t count, double factor) {
    constexpr double low = double(std::numeric_limits<T>::min());
    constexpr double high = double(std::numeric_limits<T>::max());
    for (int32_t i = 0; i < count; ++i) {
        T value;
        std::memcpy(&value, data + size_t(i) * sizeof(T), sizeof(T));
        double product = std::trunc(double(value) * factor);
        if (!(product >= low)) // also NaN
            product = std::isnan(product) ? 0.0 : low;
        else if (product > high)
            product = high;
        value = T(product);
        std::memcpy(data + size_t(i) * sizeof(T), &value, sizeof(T));
    }
}

} // namespace

P<CVolumeInfo> CVolumeHelper::getVolume(const void* data, int32_t /*size*/, CAudioFormat* format) {
    const int32_t channels = format->getChannels();
    const int32_t bytesPerSample = format->getBytesPerSample();
    if (channels != 1 && channels != 2) {
        getLogManager()->log(2, String(u""),
                             CStringFormat(u"CVolumeHelper: Cannnot get volume from unsupported audio format "
                                           u"(ch: %d, %d bytes/sample)")
                                 .pushInt(channels)
                                 .pushInt(bytesPerSample)
                                 .getString(),
                             -1);
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const double left = levelOf(bytes, bytesPerSample);
    const double right = channels == 2 ? levelOf(bytes + bytesPerSample, bytesPerSample) : left;
    return make<CVolumeInfo>(left, right);
}

void CVolumeHelper::applyVolume(void* data, int32_t size, CAudioFormat* format, double factor) {
    if (!data || size <= 0)
        return;
    auto* bytes = static_cast<uint8_t*>(data);
    switch (format->getBytesPerSample()) {
    case 1:
        scale<int8_t>(bytes, size, factor);
        break;
    case 2:
        scale<int16_t>(bytes, size / 2, factor);
        break;
    case 4:
        scale<int32_t>(bytes, size / 4, factor);
        break;
    default:
        break;
    }
}

} // namespace tessel::media
