#include "tessel/imaging/win32/CWpdFileOutStream.h"

#include "tessel/CException.h"
#include "tessel/IIOStream.h"
#include "tessel/IInStream.h"
#include "tessel/IResetableIOStream.h"
#include "tessel/IResetableInStream.h"
#include "tessel/IResetableOutStream.h"
#include "tessel/ISeekableIOStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/IURI.h"
#include "tessel/imaging/CImagingError.h"
#include "tessel/imaging/win32/CImaging.h"
#include "tessel/imaging/win32/util.h"

namespace tessel::imaging::win32 {

namespace {
constexpr const char16_t* kUnit = u"tessel/src/tessel/imaging/win32/CWpdFileOutStream";
}

CWpdFileOutStream::CWpdFileOutStream(CImaging* imaging, const IURI& destination)
    : m_imaging(imaging), m_destination(destination.clone()) {}

CWpdFileOutStream::~CWpdFileOutStream() {
    if (m_writer)
        m_writer->revert();
}

void CWpdFileOutStream::setSourceUri(const IURI& source) { m_source = source.clone(); }

void CWpdFileOutStream::openWriter() {
    if (m_writer)
        return;
    if (m_closed)
        throw CInvalidObjectStateError(String(u"the stream is closed"), this);
    const std::u16string deviceId = getDeviceId(*m_destination);
    std::vector<std::u16string> elements = splitPath(getDecodedPath(*m_destination));
    if (deviceId.empty() || elements.empty())
        throw CWpdImagingError(String(u"invalid destination"), String(u"CWpdFileOutStream"), 0, 0,
                               String(u"unknown file"));
    const std::u16string name = elements.back();
    elements.pop_back();
    std::u16string parentId = kRootObjectId;
    if (!elements.empty()) {
        P<IURI> parent = makeWpdUri(joinPath(elements, u"/"), deviceId);
        P<IURI> translated = m_imaging->toObjectIdUri(*parent, true);
        std::vector<std::u16string> ids = splitPath(getDecodedPath(*translated));
        if (!ids.empty())
            parentId = ids.back();
    }
    m_connection = m_imaging->openConnection(deviceId, u"Error createding device");
    checkHResult(__LINE__, kUnit, m_connection->createObjectWriter(parentId, name, m_writer),
                 u"could not create the file on the device");
}

int32_t CWpdFileOutStream::getBlockSize() {
    openWriter();
    return m_writer->getOptimalBlockSize();
}

void CWpdFileOutStream::write(const void* buffer, int32_t count) {
    if (count < 0)
        throw CInvalidArgError(String(u"count"), String(u"CWpdFileOutStream::write"), this);
    openWriter();
    checkHResult(__LINE__, kUnit, m_writer->write(buffer, count), u"could not write the file to the device");
    m_position += count;
}

int32_t CWpdFileOutStream::writeSome(const void* buffer, int32_t count) {
    write(buffer, count);
    return count;
}

void CWpdFileOutStream::close() {
    if (m_closed)
        return;
    openWriter();
    m_closed = true;
    P<IWpdObjectWriter> writer = m_writer;
    m_writer = nullptr;
    const int32_t result = writer->commit();
    if (result != kSOk) {
        writer->revert();
        checkHResult(__LINE__, kUnit, result, u"could not send the file to the device");
    }
}

void CWpdFileOutStream::revert() {
    m_closed = true;
    if (P<IWpdObjectWriter> writer = m_writer) {
        m_writer = nullptr;
        writer->revert();
    }
}

CWpdStreamFactory::CWpdStreamFactory(CImaging* imaging, bool owning)
    : m_imaging(imaging), m_owned(owning ? imaging : nullptr) {}

bool CWpdStreamFactory::isValid(const IURI& uri) const {
    return m_imaging && uri.isScheme(String(u"wpd")) && !uri.isRelative();
}

CImaging* CWpdStreamFactory::service(const IURI& uri) const {
    if (!isValid(uri))
        throw CError(String(u"uri ").append(uri.toUTF8String()).append(String(u" invalid for CWpdStreamFactory")));
    return m_imaging;
}

P<IInStream> CWpdStreamFactory::tryCreateInStream(const IURI&, int32_t) { return nullptr; }
P<IInStream> CWpdStreamFactory::createInStream(const IURI&, int32_t) {
    throw CMethodNotImplementedError(String(u"CWpdStreamFactory::createInStream"), this);
}
P<IResetableInStream> CWpdStreamFactory::tryCreateResetableInStream(const IURI&, int32_t) { return nullptr; }
P<IResetableInStream> CWpdStreamFactory::createResetableInStream(const IURI&, int32_t) {
    throw CError(String(u"Wia in streams are not resetable"));
}
P<ISeekableInStream> CWpdStreamFactory::tryCreateSeekableInStream(const IURI&, int32_t) { return nullptr; }
P<ISeekableInStream> CWpdStreamFactory::createSeekableInStream(const IURI&, int32_t) {
    throw CError(String(u"Wia in streams are not seekable"));
}

P<IOutStream> CWpdStreamFactory::tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                    bool deleteOnClose) {
    if (!isValid(uri))
        return nullptr;
    try {
        return createOutStream(uri, shareMode, disposition, deleteOnClose);
    } catch (const CError&) {
        return nullptr;
    }
}
P<IOutStream> CWpdStreamFactory::createOutStream(const IURI& uri, int32_t, int32_t, bool) {
    return make<CWpdFileOutStream>(service(uri), uri);
}
P<IResetableOutStream> CWpdStreamFactory::tryCreateResetableOutStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}
P<IResetableOutStream> CWpdStreamFactory::createResetableOutStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(String(u"Wia out streams are not resetable"));
}
P<ISeekableOutStream> CWpdStreamFactory::tryCreateSeekableOutStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}
P<ISeekableOutStream> CWpdStreamFactory::createSeekableOutStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(String(u"Wia out streams are not seekable"));
}
P<IIOStream> CWpdStreamFactory::tryCreateIOStream(const IURI&, int32_t, int32_t, bool) { return nullptr; }
P<IIOStream> CWpdStreamFactory::createIOStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(String(u"Wia IO streams could not be created"));
}
P<IResetableIOStream> CWpdStreamFactory::tryCreateResetableIOStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}
P<IResetableIOStream> CWpdStreamFactory::createResetableIOStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(String(u"Wia IO streams could not be created"));
}
P<ISeekableIOStream> CWpdStreamFactory::tryCreateSeekableIOStream(const IURI&, int32_t, int32_t, bool) {
    return nullptr;
}
P<ISeekableIOStream> CWpdStreamFactory::createSeekableIOStream(const IURI&, int32_t, int32_t, bool) {
    throw CError(String(u"Wia IO streams could not be created"));
}

} // namespace tessel::imaging::win32
