#include "tessel/CURIError.h"

#include "tessel/IStringLocalizer.h"
#include "tessel/ISystem.h"

namespace tessel {

CURIError::CURIError(const String& message, const IURI* uri) : CError() {
    if (uri)
        m_uri = uri->clone();
    if (message->isNull())
        return;
    const String text = uri ? const_cast<IURI*>(uri)->toString() : String(u"<uri unknown>");
    setMessage(message->replace(String(u"%URI%"), text));
}

P<IURI> CURIError::getURI() const {
    return m_uri;
}

CURITypeNotSupportedError::CURITypeNotSupportedError(const IURI* uri) : CURIError(String(), uri) {
    if (uri) {
        String message(u"This type of URI ('");
        message.append(const_cast<IURI*>(uri)->toString()).append(u"') is not supported.");
        setMessage(message);
    } else {
        setMessage(u"This type URI is not supported.");
    }
}

CStreamError::CStreamError(const String& message, const IURI* uri) : CURIError(message, uri) {}

CStreamClosedError::CStreamClosedError() : CStreamError(u"The stream has been closed.") {}

CEndOfStreamError::CEndOfStreamError(const IURI* uri) : CStreamError(String(), uri) {
    if (uri) {
        String message(u"Unexpected end of data stream (uri: '");
        message.append(const_cast<IURI*>(uri)->toString()).append(u"').");
        setMessage(message);
    } else {
        setMessage(u"Unexpected end of data stream.");
    }
}

namespace {

// How messages show a URI: the system's text for it, or the URI's own text when the
// system service cannot be had (an error being made must not fail).
String displayText(const IURI& uri) {
    try {
        P<ISystem> system = getSystem();
        if (system)
            return system->toNativePath(uri, true);
    } catch (const CException&) {
    }
    return const_cast<IURI&>(uri).toString();
}

String notFoundText(const IURI& uri) {
    const String text = localize(u"tessel.CFileNotFoundError.Desc", u"The file '%FILE%' was not found.");
    return text->replace(String(u"%FILE%"), displayText(uri));
}

String generalNotFoundText() {
    return localize(u"tessel.CFileNotFoundError.GeneralDesc", u"The file could not be found.");
}

} // namespace

CFileError::CFileError(const String& message, const IURI* uri) : CURIError(message, uri) {
    setName(u"FileError");
}

CFileNotFoundError::CFileNotFoundError(const IURI& uri) : CFileError(String(), &uri) {
    setMessage(notFoundText(uri));
    setName(u"FileNotFoundError");
}

CFileNotFoundError::CFileNotFoundError(const String& message) : CFileError(message) {
    setName(u"FileNotFoundError");
}

CFileNotFoundError::CFileNotFoundError(const String& detail, const IURI& uri) : CFileError(String(), &uri) {
    String message = notFoundText(uri);
    message.append(u" ").append(detail);
    setMessage(message);
    setName(u"FileNotFoundError");
}

CFileNotFoundError::CFileNotFoundError() : CFileError() {
    setMessage(generalNotFoundText());
    setName(u"FileNotFoundError");
}

CFileAccessDeniedError::CFileAccessDeniedError(const IURI& uri) : CFileError(String(), &uri) {
    const String text = localize(u"tessel.CFileAccessDeniedError.Desc", u"Access to the file '%FILE%' was denied.");
    setMessage(text->replace(String(u"%FILE%"), displayText(uri)));
    setName(u"FileAccessDeniedError");
}

CFileAccessDeniedError::CFileAccessDeniedError(const String& message, const IURI* uri) : CFileError(message, uri) {
    setName(u"FileAccessDeniedError");
}

CFileFormatNotSupportedError::CFileFormatNotSupportedError(const IURI* uri) : CFileError(String(), uri) {
    if (uri) {
        const String text = localize(u"tessel.CFileFormatNotSupportedError.Desc",
                                     u"The format of file '%FILE%' is not supported.");
        setMessage(text->replace(String(u"%FILE%"), displayText(*uri)));
    } else {
        setMessage(localize(u"tessel.CFileFormatNotSupportedError.Desc.FileUnknown",
                            u"The file format is not supported."));
    }
    setName(u"FileFormatNotSupportedError");
}

} // namespace tessel
