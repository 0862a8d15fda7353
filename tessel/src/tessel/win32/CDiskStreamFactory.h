#pragma once

#include "tessel/CObject.h"
#include "tessel/IStreamFactory.h"

namespace tessel::win32 {

// Opens local files: URIs whose scheme is "file" or that have none. Other URIs are
// declined (none, or CFileNotFoundError from the throwing forms).
class CDiskStreamFactory : public CObject, public virtual IStreamFactory {
public:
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
};

} // namespace tessel::win32
