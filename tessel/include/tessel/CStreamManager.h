#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IStreamManager.h"
#include "tessel/TCleaningSimpleArray.h"

namespace tessel {

// Keeps the stream factories in registration order and asks them in turn under its
// re-entrant mutex, so a factory may open streams through the manager itself. A factory
// that throws ends the search.
class CStreamManager : public CObject, public virtual IStreamManager {
public:
    CStreamManager();
    ~CStreamManager() override;
    CStreamManager(const CStreamManager&) = delete;
    CStreamManager& operator=(const CStreamManager&) = delete;

    void addStreamFactory(const P<IStreamFactory>& factory) override;
    void removeStreamFactory(const P<IStreamFactory>& factory) override;

    P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) override;
    P<IInStream> createInStream(const IURI& uri, int32_t shareMode) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI& uri, int32_t shareMode) override;
    P<IResetableInStream> createResetableInStream(const IURI& uri, int32_t shareMode) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) override;
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, int32_t shareMode) override;
    P<IOutStream> tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                     bool deleteOnClose) override;
    P<IOutStream> createOutStream(const IURI& uri, int32_t shareMode, int32_t disposition, bool deleteOnClose) override;
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                       bool deleteOnClose) override;
    P<IResetableOutStream> createResetableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                    bool deleteOnClose) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                     bool deleteOnClose) override;
    P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                  bool deleteOnClose) override;
    P<IIOStream> tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                   bool deleteOnClose) override;
    P<IIOStream> createIOStream(const IURI& uri, int32_t shareMode, int32_t disposition, bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                     bool deleteOnClose) override;
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                  bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                   bool deleteOnClose) override;
    P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                bool deleteOnClose) override;

private:
    template <class Open> auto ask(Open open) -> decltype(open(nullptr));

    P<IMutex> m_mutex;
    TCleaningSimpleArray<P<IStreamFactory>> m_factories{10};
};

} // namespace tessel
