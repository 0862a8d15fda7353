#include "tessel/CStreamManager.h"

#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/IURI.h"

#include <utility>

namespace tessel {

namespace {

template <class S> P<S> found(P<S>&& stream, const IURI& uri) {
    if (!stream)
        throw CFileNotFoundError(uri);
    return std::move(stream);
}

} // namespace

CStreamManager::CStreamManager() : m_mutex(createMutex()) {}

CStreamManager::~CStreamManager() {
    m_factories.clear();
}

void CStreamManager::addStreamFactory(const P<IStreamFactory>& factory) {
    CMutexLock lock(m_mutex);
    m_factories.add(factory);
}

void CStreamManager::removeStreamFactory(const P<IStreamFactory>& factory) {
    CMutexLock lock(m_mutex);
    m_factories.remove(factory.get());
}

template <class Open> auto CStreamManager::ask(Open open) -> decltype(open(nullptr)) {
    CMutexLock lock(m_mutex);
    int32_t count = m_factories.getCount();
    for (int32_t i = 0; i < count && i < m_factories.getCount(); ++i) {
        // The entry is held for the call: a factory may remove itself meanwhile.
        P<IStreamFactory> factory = m_factories[i];
        if (auto stream = open(factory.get()))
            return stream;
    }
    return nullptr;
}

P<IInStream> CStreamManager::tryCreateInStream(const IURI& uri, int32_t shareMode) {
    return ask([&](IStreamFactory* factory) { return factory->tryCreateInStream(uri, shareMode); });
}

P<IInStream> CStreamManager::createInStream(const IURI& uri, int32_t shareMode) {
    return found(tryCreateInStream(uri, shareMode), uri);
}

P<IResetableInStream> CStreamManager::tryCreateResetableInStream(const IURI& uri, int32_t shareMode) {
    return ask([&](IStreamFactory* factory) { return factory->tryCreateResetableInStream(uri, shareMode); });
}

P<IResetableInStream> CStreamManager::createResetableInStream(const IURI& uri, int32_t shareMode) {
    return found(tryCreateResetableInStream(uri, shareMode), uri);
}

P<ISeekableInStream> CStreamManager::tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) {
    return ask([&](IStreamFactory* factory) { return factory->tryCreateSeekableInStream(uri, shareMode); });
}

P<ISeekableInStream> CStreamManager::createSeekableInStream(const IURI& uri, int32_t shareMode) {
    return found(tryCreateSeekableInStream(uri, shareMode), uri);
}

P<IOutStream> CStreamManager::tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                 bool deleteOnClose) {
    return ask([&](IStreamFactory* factory) {
        return factory->tryCreateOutStream(uri, shareMode, disposition, deleteOnClose);
    });
}

P<IOutStream> CStreamManager::createOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                              bool deleteOnClose) {
    return found(tryCreateOutStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<IResetableOutStream> CStreamManager::tryCreateResetableOutStream(const IURI& uri, int32_t shareMode,
                                                                   int32_t disposition, bool deleteOnClose) {
    return ask([&](IStreamFactory* factory) {
        return factory->tryCreateResetableOutStream(uri, shareMode, disposition, deleteOnClose);
    });
}

P<IResetableOutStream> CStreamManager::createResetableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                                bool deleteOnClose) {
    return found(tryCreateResetableOutStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<ISeekableOutStream> CStreamManager::tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                                 int32_t disposition, bool deleteOnClose) {
    return ask([&](IStreamFactory* factory) {
        return factory->tryCreateSeekableOutStream(uri, shareMode, disposition, deleteOnClose);
    });
}

P<ISeekableOutStream> CStreamManager::createSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                              bool deleteOnClose) {
    return found(tryCreateSeekableOutStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<IIOStream> CStreamManager::tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                               bool deleteOnClose) {
    return ask([&](IStreamFactory* factory) {
        return factory->tryCreateIOStream(uri, shareMode, disposition, deleteOnClose);
    });
}

P<IIOStream> CStreamManager::createIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                            bool deleteOnClose) {
    return found(tryCreateIOStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<IResetableIOStream> CStreamManager::tryCreateResetableIOStream(const IURI& uri, int32_t shareMode,
                                                                 int32_t disposition, bool deleteOnClose) {
    return ask([&](IStreamFactory* factory) {
        return factory->tryCreateResetableIOStream(uri, shareMode, disposition, deleteOnClose);
    });
}

P<IResetableIOStream> CStreamManager::createResetableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                              bool deleteOnClose) {
    return found(tryCreateResetableIOStream(uri, shareMode, disposition, deleteOnClose), uri);
}

P<ISeekableIOStream> CStreamManager::tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                               bool deleteOnClose) {
    return ask([&](IStreamFactory* factory) {
        return factory->tryCreateSeekableIOStream(uri, shareMode, disposition, deleteOnClose);
    });
}

P<ISeekableIOStream> CStreamManager::createSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                            bool deleteOnClose) {
    return found(tryCreateSeekableIOStream(uri, shareMode, disposition, deleteOnClose), uri);
}

} // namespace tessel
