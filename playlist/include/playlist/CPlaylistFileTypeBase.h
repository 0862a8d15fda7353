#pragma once

#include "playlist/IPlaylistFileType.h"

#include "tessel/CArray.h"
#include "tessel/CObject.h"

namespace playlist {

class CPlaylistFileTypeBase : public tessel::CObject, public virtual IPlaylistFileType {
public:
    explicit CPlaylistFileTypeBase(const tessel::String& name);

    bool supportsExtension(const tessel::String& extension) override;
    tessel::P<tessel::IArray> getExtensionArray() override;

    tessel::P<tessel::IURI> getIconURI() override;
    tessel::String getName() override;
    tessel::P<tessel::IConstEnum> getExtensions() override;
    tessel::String getApplicationName() override;
    tessel::P<tessel::IURI> getApplication() override;

protected:
    void addExtension(const tessel::String& extension);

private:
    tessel::String m_name;
    tessel::P<tessel::CArray> m_extensions;
};

} // namespace playlist
