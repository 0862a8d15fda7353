#include "CPortaudioException.h"

#include "PortAudio.h"

#include "tessel/CStringFormat.h"
#include "tessel/stringConv.h"

namespace tessel::media::win32 {

namespace {

String messageOf(int32_t code) {
    IPortAudio& portAudio = getPortAudio();
    const char* text = portAudio.getErrorText(code);
    String message = CStringFormat(u"%s (%d)").pushString(fromUTF8(text ? text : "")).pushInt(code).getString();
    if (code == paUnanticipatedHostError) {
        const PaHostErrorInfo* info = portAudio.getLastHostErrorInfo();
        const char* errorText = info && info->errorText ? info->errorText : "";
        message = CStringFormat(u"%s\nHostErrorInfo:\nApiType: %d\nErrorCode: %d\nErrorText: %s")
                      .pushString(message)
                      .pushInt(info ? int32_t(info->hostApiType) : 0)
                      .pushInt(info ? int32_t(info->errorCode) : 0)
                      .pushString(fromUTF8(errorText))
                      .getString();
    }
    return message;
}

} // namespace

CPortaudioException::CPortaudioException(int32_t code) : CMediaException(messageOf(code)), m_code(code) {}

void checkPaError(int32_t code) {
    if (code != paNoError)
        throw CPortaudioException(code);
}

} // namespace tessel::media::win32
