#pragma once

#include "kmx2/common/IAudioFormat.h"
#include "kmx2/common/IKMXContext.h"
#include "tessel/CObject.h"
#include "tessel/ISeekableIOStream.h"

namespace kmx2::common {

// What the built-in audio writers share: the values they are made with, all fixed, and
// the operations that only hand them out. A writer adds its codec state, `open`, `close`,
// `isOpened`, the estimate, the quality and bit-rate settings and `writeAudioChunk`.
class CAudioFormatBase : public tessel::CObject, public virtual IAudioFormat {
public:
    // The URI text is parsed into a new URI; nothing is opened or tested.
    CAudioFormatBase(IKMXContext* context, const tessel::String& pluginName, const tessel::String& uriText,
                     int32_t sampleRate, int32_t channels, int32_t bytesPerSample);

    tessel::P<tessel::IURI> getURI() override;
    // True: the built-in writers' codecs need no licence fee.
    bool isLicenceFree() override;
    tessel::String getPluginName() override;
    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;

protected:
    // A line of the context's log; none without a log.
    void logText(int32_t level, const tessel::String& text);
    // The writer's "...: trying to open %s" line at level 2, filled with the URI's text.
    void logOpening(const tessel::String& format);
    // The output file as a new read/write stream, not shared, created or truncated; the
    // stream manager's error when it cannot be opened.
    tessel::P<tessel::ISeekableIOStream> openOutputStream();
    // Writes all bytes to the output; a failing stream (a full disk) becomes CKMXError
    // "<writer>: error writing %s\n<reason>", so no damaged file passes for a good one.
    void writeOutput(tessel::IIOStream* stream, const void* data, int32_t size, const char16_t* writer);
    // Closes the output the same way.
    void closeOutput(tessel::IStreamBase* stream, const char16_t* writer);
    // The CKMXError "<writer>: error writing %s\n<reason>" for the URI.
    [[noreturn]] void failWriting(const char16_t* writer, const tessel::String& reason);

    tessel::P<IKMXContext> m_context;
    tessel::String m_pluginName;
    tessel::P<tessel::IURI> m_uri;
    int32_t m_sampleRate;
    int32_t m_channels;
    int32_t m_bytesPerSample;
};

} // namespace kmx2::common
