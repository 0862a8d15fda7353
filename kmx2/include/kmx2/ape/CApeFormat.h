#pragma once

#include "kmx2/common/CAudioFormatBase.h"
#include "tessel/ISeekableInStream.h"

#include <functional>
#include <memory>

// The shapes of the Monkey's Audio compressor that the APE writer drives. The compressor
// itself is not available on this platform; a factory may be installed (the tests do).
namespace APE {

// The compressor's file access, in the compressor's slot order.
class CIO {
public:
    virtual ~CIO() = default;
    virtual int Open(const char16_t* name, bool openReadOnly) = 0;
    virtual int Close() = 0;
    virtual int Read(void* buffer, unsigned int bytes, unsigned int* bytesRead) = 0;
    virtual int Write(const void* buffer, unsigned int bytes, unsigned int* bytesWritten) = 0;
    // Method 0: from the start, 1: from the current position, 2: from the end.
    virtual int Seek(int32_t distance, unsigned int method) = 0;
    virtual int Create(const char16_t* name) = 0;
    virtual int Delete() = 0;
    virtual int SetEOF() = 0;
    virtual uint32_t GetPosition() = 0;
    virtual uint32_t GetSize() = 0;
    virtual int GetName(char16_t* buffer) = 0;
};

struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};

// A PCM description: tag 1, the block align and byte rate from the other values.
int FillWaveFormatEx(WAVEFORMATEX* format, int sampleRate, int bitsPerSample, int channels);

class IAPECompress {
public:
    virtual ~IAPECompress() = default;
    virtual int StartEx(CIO* io, const WAVEFORMATEX* format, int64_t maxAudioBytes, int compressionLevel,
                        const void* headerData, int64_t headerBytes) = 0;
    virtual int AddData(const uint8_t* data, int64_t bytes) = 0;
    virtual int Finish(const uint8_t* terminatingData, int64_t terminatingBytes, int64_t wavTerminatingBytes) = 0;
};

// Makes a compressor, or none. Without an installed factory there is none.
using FCreateCompressor = std::function<IAPECompress*()>;
void setCompressorFactory(FCreateCompressor factory);
IAPECompress* CreateIAPECompress();

} // namespace APE

namespace kmx2::ape {

// The compressor's file access over a stream of the base library for the writer's URI.
class CApeIo : public APE::CIO {
public:
    explicit CApeIo(tessel::IURI* uri);

    // The name is ignored: the URI decides. Read/write opens an existing file or creates it;
    // the first such open of this object empties an old file.
    int Open(const char16_t* name, bool openReadOnly) override;
    int Close() override;
    int Read(void* buffer, unsigned int bytes, unsigned int* bytesRead) override;
    int Write(const void* buffer, unsigned int bytes, unsigned int* bytesWritten) override;
    int Seek(int32_t distance, unsigned int method) override;
    int Create(const char16_t* name) override;
    int Delete() override;
    int SetEOF() override;
    uint32_t GetPosition() override;
    uint32_t GetSize() override;
    int GetName(char16_t* buffer) override;

private:
    tessel::P<tessel::IURI> m_uri;
    tessel::P<tessel::ISeekableInStream> m_input;
    tessel::P<tessel::ISeekableIOStream> m_stream;
    bool m_emptied = false;
};

// An APE file through the Monkey's Audio compressor, which writes through a CApeIo.
class CApeFormat : public common::CAudioFormatBase {
public:
    CApeFormat(common::IKMXContext* context, const tessel::String& pluginName, const tessel::String& uriText,
               int32_t sampleRate, int32_t channels, int32_t bytesPerSample);
    ~CApeFormat() override;

    bool isOpened() override;
    // CKMXError "format is already open", or "could not create ape compressor: Errorcode: %d"
    // after which the writer stays closed.
    void open() override;
    void close() override;
    int64_t getEstimatedSizeBytes(double duration) override;
    void setAudioQuality(double quality) override;
    void setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) override;
    void writeAudioChunk(audio::IAudioChunk* chunk) override;

private:
    std::shared_ptr<CApeIo> m_io;
    std::unique_ptr<APE::IAPECompress> m_compressor;
};

} // namespace kmx2::ape
