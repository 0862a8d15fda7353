#pragma once

#include "tessel/CObject.h"
#include "tessel/IOutStream.h"
#include "tessel/IStreamFactory.h"
#include "tessel/imaging/win32/IWpdBackend.h"

namespace tessel::imaging::win32 {

class CImaging;

// Writes a new file onto a device: the file is created under the destination's parent
// folder with the destination's last name on the first write and kept when the stream
// is closed. A stream that is reverted, or dropped unclosed, keeps nothing.
class CWpdFileOutStream : public CObject, public virtual IOutStream {
public:
    CWpdFileOutStream(CImaging* imaging, const IURI& destination);
    ~CWpdFileOutStream() override;

    // Where the bytes come from; kept for the device's transfer.
    void setSourceUri(const IURI& source);
    int32_t getBlockSize();
    // Drops what was written without keeping the file.
    void revert();

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override {}
    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return m_position; }
    bool isClosed() override { return m_closed; }
    void close() override;
    P<IURI> getURI() override { return m_destination; }

private:
    void openWriter();

    P<CImaging> m_imaging;
    P<IURI> m_destination;
    P<IURI> m_source;
    P<IWpdConnection> m_connection;
    P<IWpdObjectWriter> m_writer;
    int64_t m_position = 0;
    bool m_closed = false;
};

// Streams of "wpd" URIs: files are written onto devices; reading device files and the
// resetable, seekable and two-way kinds are not offered.
class CWpdStreamFactory : public CObject, public virtual IStreamFactory {
public:
    // An owning factory keeps the service; the one the service registers does not and
    // is detached when the service goes.
    CWpdStreamFactory(CImaging* imaging, bool owning);
    void detach() { m_imaging = nullptr; m_owned = nullptr; }

    P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) override;
    P<IInStream> createInStream(const IURI& uri, int32_t shareMode) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI& uri, int32_t shareMode) override;
    P<IResetableInStream> createResetableInStream(const IURI& uri, int32_t shareMode) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) override;
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, int32_t shareMode) override;
    P<IOutStream> tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                     bool deleteOnClose) override;
    P<IOutStream> createOutStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                  bool deleteOnClose) override;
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
    P<IIOStream> createIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                     bool deleteOnClose) override;
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                  bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                   bool deleteOnClose) override;
    P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t disposition,
                                                bool deleteOnClose) override;

private:
    bool isValid(const IURI& uri) const;
    CImaging* service(const IURI& uri) const;

    CImaging* m_imaging;
    P<CImaging> m_owned;
};

} // namespace tessel::imaging::win32
