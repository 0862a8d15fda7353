#include "tessel/archive/zip/CZipStreamFactory.h"

#include "archiveText.h"
#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/archive/IArchiveInStream.h"

namespace tessel::archive::zip {

CZipStreamFactory::CZipStreamFactory(CZipReader* reader) : m_reader(reader) {}

P<IInStream> CZipStreamFactory::openEntry(const IURI& uri, bool raise) {
    if (!uri.isScheme(u"zipfile")) {
        if (raise)
            throw CException(join(u"Uri not supported: ", uriText(&uri)));
        return nullptr;
    }
    try {
        if (!uri.hasFragment()) {
            m_reader = nullptr;
        } else {
            const String archive = uri.getFragment();
            if (!m_reader || !(uriText(m_reader->getURI()) == archive)) {
                m_reader = nullptr;
                P<CZipReader> reader = make<CZipReader>();
                reader->loadURI(CURI(archive));
                m_reader = reader;
            }
        }
    } catch (const std::exception&) {
        m_reader = nullptr;
    }
    if (!m_reader) {
        if (raise)
            throw CException(join(u"Could not create zip reader for Uri: ", uriText(&uri)));
        return nullptr;
    }
    if (isFolderURI(&uri)) {
        if (raise)
            throw CException(u"Zip InStream could not be created for folders.");
        return nullptr;
    }
    if (!raise) {
        try {
            return m_reader->createEntryStream(uri);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    P<IInStream> stream = m_reader->createEntryStream(uri);
    if (!stream)
        throw CFileNotFoundError(uri);
    return stream;
}

P<IInStream> CZipStreamFactory::tryCreateInStream(const IURI& uri, int32_t) {
    return openEntry(uri, false);
}

P<IInStream> CZipStreamFactory::createInStream(const IURI& uri, int32_t) {
    return openEntry(uri, true);
}

P<IResetableInStream> CZipStreamFactory::tryCreateResetableInStream(const IURI&, int32_t) {
    return nullptr;
}

P<IResetableInStream> CZipStreamFactory::createResetableInStream(const IURI&, int32_t) {
    throw CError(u"Zip InStreams are not resetable");
}

P<ISeekableInStream> CZipStreamFactory::tryCreateSeekableInStream(const IURI&, int32_t) {
    return nullptr;
}

P<ISeekableInStream> CZipStreamFactory::createSeekableInStream(const IURI&, int32_t) {
    throw CError(u"Zip InStreams are not seekable");
}

P<IOutStream> CZipStreamFactory::tryCreateOutStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}

P<IOutStream> CZipStreamFactory::createOutStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(u"Zip OutStreams could not be created");
}

P<IResetableOutStream> CZipStreamFactory::tryCreateResetableOutStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}

P<IResetableOutStream> CZipStreamFactory::createResetableOutStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(u"Zip OutStreams could not be created");
}

P<ISeekableOutStream> CZipStreamFactory::tryCreateSeekableOutStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}

P<ISeekableOutStream> CZipStreamFactory::createSeekableOutStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(u"Zip OutStreams could not be created");
}

P<IIOStream> CZipStreamFactory::tryCreateIOStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}

P<IIOStream> CZipStreamFactory::createIOStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(u"Zip IOStreams could not be created");
}

P<IResetableIOStream> CZipStreamFactory::tryCreateResetableIOStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}

P<IResetableIOStream> CZipStreamFactory::createResetableIOStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(u"Zip IOStreams could not be created");
}

P<ISeekableIOStream> CZipStreamFactory::tryCreateSeekableIOStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}

P<ISeekableIOStream> CZipStreamFactory::createSeekableIOStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(u"Zip IOStreams could not be created");
}

} // namespace tessel::archive::zip
