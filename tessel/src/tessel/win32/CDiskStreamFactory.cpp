#include "tessel/win32/CDiskStreamFactory.h"

#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/win32/CDiskIOStream.h"
#include "tessel/win32/CDiskInStream.h"
#include "tessel/win32/CDiskOutStream.h"

#include <utility>

namespace tessel::win32 {

namespace {

bool isDiskURI(const IURI& uri) {
    return !uri.hasScheme() || uri.isScheme(u"file");
}

template <class S> P<S> found(P<S>&& stream, const IURI& uri) {
    if (!stream)
        throw CFileNotFoundError(uri);
    return std::move(stream);
}

} // namespace

P<IInStream> CDiskStreamFactory::tryCreateInStream(const IURI& uri, int32_t shareMode) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskInStream>(uri, shareMode);
}

P<IInStream> CDiskStreamFactory::createInStream(const IURI& uri, int32_t shareMode) {
    return found(tryCreateInStream(uri, shareMode), uri);
}

P<IResetableInStream> CDiskStreamFactory::tryCreateResetableInStream(const IURI& uri, int32_t shareMode) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskInStream>(uri, shareMode);
}

P<IResetableInStream> CDiskStreamFactory::createResetableInStream(const IURI& uri, int32_t shareMode) {
    return found(tryCreateResetableInStream(uri, shareMode), uri);
}

P<ISeekableInStream> CDiskStreamFactory::tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskInStream>(uri, shareMode);
}

P<ISeekableInStream> CDiskStreamFactory::createSeekableInStream(const IURI& uri, int32_t shareMode) {
    return found(tryCreateSeekableInStream(uri, shareMode), uri);
}

P<IOutStream> CDiskStreamFactory::tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                     bool deleteOnClose) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskOutStream>(uri, shareMode, disposition, deleteOnClose);
}

P<IOutStream> CDiskStreamFactory::createOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                  bool deleteOnClose) {
    return found(tryCreateOutStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<IResetableOutStream> CDiskStreamFactory::tryCreateResetableOutStream(const IURI& uri, int32_t shareMode,
                                                                       int32_t disposition, bool deleteOnClose) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskOutStream>(uri, shareMode, disposition, deleteOnClose);
}

P<IResetableOutStream> CDiskStreamFactory::createResetableOutStream(const IURI& uri, int32_t shareMode,
                                                                    int32_t disposition, bool deleteOnClose) {
    return found(tryCreateResetableOutStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<ISeekableOutStream> CDiskStreamFactory::tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                                     int32_t disposition, bool deleteOnClose) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskOutStream>(uri, shareMode, disposition, deleteOnClose);
}

P<ISeekableOutStream> CDiskStreamFactory::createSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                                  int32_t disposition, bool deleteOnClose) {
    return found(tryCreateSeekableOutStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<IIOStream> CDiskStreamFactory::tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                   bool deleteOnClose) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskIOStream>(uri, shareMode, disposition, eAccessRead | eAccessWrite, deleteOnClose);
}

P<IIOStream> CDiskStreamFactory::createIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                bool deleteOnClose) {
    return found(tryCreateIOStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<IResetableIOStream> CDiskStreamFactory::tryCreateResetableIOStream(const IURI& uri, int32_t shareMode,
                                                                     int32_t disposition, bool deleteOnClose) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskIOStream>(uri, shareMode, disposition, eAccessRead | eAccessWrite, deleteOnClose);
}

P<IResetableIOStream> CDiskStreamFactory::createResetableIOStream(const IURI& uri, int32_t shareMode,
                                                                  int32_t disposition, bool deleteOnClose) {
    return found(tryCreateResetableIOStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<ISeekableIOStream> CDiskStreamFactory::tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode,
                                                                   int32_t disposition, bool deleteOnClose) {
    if (!isDiskURI(uri))
        return nullptr;
    return make<CDiskIOStream>(uri, shareMode, disposition, eAccessRead | eAccessWrite, deleteOnClose);
}

P<ISeekableIOStream> CDiskStreamFactory::createSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                                bool deleteOnClose) {
    return found(tryCreateSeekableIOStream(uri, shareMode, disposition, deleteOnClose), uri);
}

} // namespace tessel::win32
