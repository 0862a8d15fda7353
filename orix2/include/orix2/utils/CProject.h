#pragma once

#include "orix2/utils/IProject.h"
#include "tessel/CObject.h"

namespace orix2::utils {

class CProject : public tessel::CObject, public virtual IProject {
public:
    // Adds a library reference of its own to the handle.
    explicit CProject(ORIX_HANDLE handle);
    ~CProject() override;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // Keeps a copy of the URI even when the library refuses the file.
    bool setSourceImageFile(const tessel::IURI& uri) override;
    tessel::P<IDisc> getVirtualDisc() override;
    ORIX_HANDLE getHandle() override;

    // The URI of the last image file given, or none.
    tessel::P<tessel::IURI> getSourceUri() const { return m_sourceUri; }

private:
    ORIX_HANDLE m_handle;
    tessel::P<tessel::IURI> m_sourceUri;
};

} // namespace orix2::utils
