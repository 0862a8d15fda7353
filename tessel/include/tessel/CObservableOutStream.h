#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/IObservableOutStream.h"
#include "tessel/P.h"
#include "tessel/TFrailArray.h"

#include <cstdint>

namespace tessel {

// Passes writes on to a target after telling the listeners, in the order they were
// added, the size of each piece. Listener failures pass through.
class CObservableOutStream : public CObject, public virtual IObservableOutStream {
public:
    explicit CObservableOutStream(IOutStream* target);
    ~CObservableOutStream() override;

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // Copies the input to the target in pieces of up to bufferSize bytes, through the
    // buffer or one of its own; stops before a piece that a listener refuses.
    void copyFromObserved(IInStream* input, void* buffer, int32_t bufferSize);

    void addListener(IOutStreamListener* listener) override;
    void addFrailListener(IOutStreamListener* listener) override;
    void removeListener(IOutStreamListener* listener) override;

private:
    // Asks the listeners, first to last; false when one refuses.
    bool notifyListeners(int32_t count, bool stopOnRefusal);

    P<IOutStream> m_target;
    P<TFrailArray<IOutStreamListener>> m_listeners;
};

} // namespace tessel
