#include "kmx2/common/CAudioFormatBase.h"

#include "kmx2/common/CKMXError.h"
#include "tessel/CStringFormat.h"
#include "tessel/CURI.h"
#include "tessel/IStreamManager.h"

namespace kmx2::common {

using tessel::P;
using tessel::String;

CAudioFormatBase::CAudioFormatBase(IKMXContext* context, const String& pluginName, const String& uriText,
                                   int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : m_context(context), m_pluginName(pluginName), m_uri(tessel::make<tessel::CURI>(uriText)),
      m_sampleRate(sampleRate), m_channels(channels), m_bytesPerSample(bytesPerSample) {}

P<tessel::IURI> CAudioFormatBase::getURI() {
    return m_uri;
}

bool CAudioFormatBase::isLicenceFree() {
    return true;
}

String CAudioFormatBase::getPluginName() {
    return m_pluginName;
}

int32_t CAudioFormatBase::getSampleRate() {
    return m_sampleRate;
}

int32_t CAudioFormatBase::getChannelCount() {
    return m_channels;
}

int32_t CAudioFormatBase::getBytesPerSample() {
    return m_bytesPerSample;
}

void CAudioFormatBase::logText(int32_t level, const String& text) {
    if (!m_context)
        return;
    if (P<ILogManager> log = m_context->getLogManager())
        log->logText(level, text);
}

void CAudioFormatBase::logOpening(const String& format) {
    tessel::CStringFormat text(format);
    text.pushString(m_uri->toString());
    logText(2, text.getString());
}

P<tessel::ISeekableIOStream> CAudioFormatBase::openOutputStream() {
    return tessel::getStreamManager()->createSeekableIOStream(*m_uri, tessel::eShareExclusive, tessel::eCreateAlways,
                                                              false);
}

void CAudioFormatBase::writeOutput(tessel::IIOStream* stream, const void* data, int32_t size, const char16_t* writer) {
    if (!stream)
        failWriting(writer, u"no output stream");
    try {
        stream->write(data, size);
    } catch (const CKMXError&) {
        throw;
    } catch (const tessel::CException& error) {
        failWriting(writer, error.getMessage());
    }
}

void CAudioFormatBase::closeOutput(tessel::IStreamBase* stream, const char16_t* writer) {
    try {
        stream->close();
    } catch (const CKMXError&) {
        throw;
    } catch (const tessel::CException& error) {
        failWriting(writer, error.getMessage());
    }
}

void CAudioFormatBase::failWriting(const char16_t* writer, const String& reason) {
    tessel::CStringFormat text(u"%s: error writing %s\n%s");
    text.pushString(String(writer)).pushString(m_uri->toString()).pushString(reason);
    throw CKMXError(text.getString());
}

} // namespace kmx2::common
