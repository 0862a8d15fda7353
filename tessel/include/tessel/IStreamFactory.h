#pragma once

#include "tessel/IBase.h"
#include "tessel/IIOStream.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IResetableIOStream.h"
#include "tessel/IResetableInStream.h"
#include "tessel/IResetableOutStream.h"
#include "tessel/ISeekableIOStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class IURI;

// How the disk streams let others at an open file. On Linux these are advisory locks:
// exclusive for eShareExclusive, shared otherwise.
enum EShareMode : int32_t {
    eShareExclusive = 0,
    eShareRead = 1,
    eShareReadWrite = 2,
};

// What opening a file for writing does with it.
enum EOpenMode : int32_t {
    eOpenExisting = 1,
    eCreateAlways = 2,
    eOpenAlways = 3,
};

// Access bits of a disk stream.
enum EAccessMode : int32_t {
    eAccessRead = 1,
    eAccessWrite = 2,
};

// Opens streams by URI. Each kind comes as a pair: the `try` form gives none for a URI
// that is not the factory's business, the other raises CFileNotFoundError for it. The
// share mode, disposition and delete-on-close flag mean what the disk streams make of
// them (EShareMode, EOpenMode).
class IStreamFactory : public virtual IBase {
public:
    virtual P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<IInStream> createInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<IResetableInStream> tryCreateResetableInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<IResetableInStream> createResetableInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<ISeekableInStream> createSeekableInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<IOutStream> tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                             bool deleteOnClose) = 0;
    virtual P<IOutStream> createOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                          bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> tryCreateResetableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                               bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> createResetableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                            bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                             bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                          bool deleteOnClose) = 0;
    virtual P<IIOStream> tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                           bool deleteOnClose) = 0;
    virtual P<IIOStream> createIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                        bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                             bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> createResetableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                          bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                           bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                        bool deleteOnClose) = 0;
};

} // namespace tessel
