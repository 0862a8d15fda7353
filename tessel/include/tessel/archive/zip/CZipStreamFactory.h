#pragma once

#include "tessel/CObject.h"
#include "tessel/IStreamFactory.h"
#include "tessel/P.h"
#include "tessel/archive/zip/CZipReader.h"

namespace tessel::archive::zip {

// Input streams of "zipfile" URIs. It keeps the reader of the last archive it served and
// loads another when a URI's fragment names a different archive.
class CZipStreamFactory : public CObject, public virtual IStreamFactory {
public:
    explicit CZipStreamFactory(CZipReader* reader = nullptr);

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
    // The entry stream; where it cannot be made, the throwing form's error when `raise`
    // is set and none otherwise.
    P<IInStream> openEntry(const IURI& uri, bool raise);

    P<CZipReader> m_reader;
};

} // namespace tessel::archive::zip
