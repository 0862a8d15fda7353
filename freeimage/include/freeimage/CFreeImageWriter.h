#pragma once

#include "freeimage/IFreeImageErrorListener.h"
#include "freeimage/IFreeImageWriter.h"

#include "tessel/CObject.h"
#include "tessel/ILog.h"
#include "tessel/IMutex.h"

#include <string>

struct FIBITMAP;

namespace freeimage {

class CFreeImageWriter : public tessel::CObject, public virtual IFreeImageWriter, public virtual IFreeImageErrorListener {
public:
    CFreeImageWriter(tessel::IMutex* lock, tessel::ILog* log);
    ~CFreeImageWriter() override;

    void saveImage(tessel::gui::IImage* image, const tessel::IURI& target) override;
    void onError(int format, const char* message) override;
    tessel::String getLastError() override;
    tessel::String getFreeImageError();

    // A new 32-bit bitmap of the picture, marked transparent when some alpha is below 255;
    // the caller unloads it. Callers hold the FreeImage lock.
    FIBITMAP* imageToBitmap(tessel::gui::IImage* image, int64_t* byteCount = nullptr);

private:
    void warn(const std::string& text);

    tessel::P<tessel::IMutex> m_lock;
    tessel::P<tessel::ILog> m_log;
    std::string m_lastError;
    std::string m_freeImageError;
    std::string m_currentFile;
};

} // namespace freeimage
