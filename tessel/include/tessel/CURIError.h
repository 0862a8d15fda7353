#pragma once

#include "tessel/CException.h"
#include "tessel/IURI.h"

namespace tessel {

// An error about a resource named by a URI. It keeps a copy of the URI, and "%URI%" in
// the message becomes the URI's text, or "<uri unknown>" without one.
class CURIError : public CError {
public:
    explicit CURIError(const String& message = String(), const IURI* uri = nullptr);

    // The URI the error keeps, or null.
    virtual P<IURI> getURI() const;

private:
    P<IURI> m_uri;
};

class CURITypeNotSupportedError : public CURIError {
public:
    explicit CURITypeNotSupportedError(const IURI* uri = nullptr);
};

class CStreamError : public CURIError {
public:
    explicit CStreamError(const String& message = String(), const IURI* uri = nullptr);
};

class CStreamClosedError : public CStreamError {
public:
    CStreamClosedError();
};

class CEndOfStreamError : public CStreamError {
public:
    explicit CEndOfStreamError(const IURI* uri = nullptr);
};

class CFileError : public CURIError {
public:
    explicit CFileError(const String& message = String(), const IURI* uri = nullptr);
};

// Messages that name the file show the system's display text of its URI (its local
// path for a "file" URI).
class CFileNotFoundError : public CFileError {
public:
    // "The file '<file>' was not found."; keeps the URI.
    explicit CFileNotFoundError(const IURI& uri);
    // The message as given; no URI.
    explicit CFileNotFoundError(const String& message);
    // As from the URI, followed by a space and the detail.
    CFileNotFoundError(const String& detail, const IURI& uri);
    // "The file could not be found."; no URI.
    CFileNotFoundError();
};

// "Access to the file '<file>' was denied." when made from a URI alone; keeps the URI.
class CFileAccessDeniedError : public CFileError {
public:
    explicit CFileAccessDeniedError(const IURI& uri);
    CFileAccessDeniedError(const String& message, const IURI* uri);
};

// "The format of file '<file>' is not supported."; keeps the URI. With a null URI:
// "The file format is not supported."
class CFileFormatNotSupportedError : public CFileError {
public:
    explicit CFileFormatNotSupportedError(const IURI* uri);
};

} // namespace tessel
