#pragma once

#include "tessel/CArray.h"
#include "tessel/CObject.h"
#include "tessel/IFileType.h"
#include "tessel/win32/IWin32FileType.h"

namespace tessel::win32 {

// What the desktop reports for one file or extension: its type name and the index of its
// icon in the system image list (-1: none).
struct SShellFileInfo {
    int32_t iconIndex = -1;
    String typeName;
};

// One file type, filled once by the file types manager and read afterwards.
class CFileType : public CObject, public virtual IFileType, public virtual IWin32FileType {
public:
    // Empty name, icon index -1 (the group entries).
    CFileType();
    explicit CFileType(const SShellFileInfo& info);

    // Keeps a copy.
    virtual void setIconURI(const IURI* uri);
    virtual void setName(const String& name);
    virtual void setPerceivedType(int32_t type);
    virtual void addExtension(const String& extension);
    void setApplicationName(const String& name);
    // Keeps a copy.
    void setApplication(const IURI* uri);
    void setSystemIconIndex(int32_t index);
    int32_t getSystemIconIndex() const { return m_iconIndex; }
    void setGroup(bool group);

    // "winsysicon:<index>" while the icon index is 0 or more, else the icon URI set.
    P<IURI> getIconURI() override;
    String getName() override;
    P<IConstEnum> getExtensions() override;
    String getApplicationName() override;
    P<IURI> getApplication() override;

    bool getFlag() override;
    int32_t getPerceivedType() override;

private:
    String m_name;
    String m_applicationName;
    P<IURI> m_application;
    int32_t m_perceivedType = 0;
    P<CArray> m_extensions;
    bool m_flag = false;
    P<IURI> m_iconURI;
    int32_t m_iconIndex = -1;
};

} // namespace tessel::win32
