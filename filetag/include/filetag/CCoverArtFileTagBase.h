#pragma once

#include "filetag/ICoverArtFileTag.h"

#include "tessel/CObject.h"
#include "tessel/IMemoryManager.h"
#include "tessel/IURI.h"
#include "tessel/P.h"

namespace filetag {

// What the picture-holding tag classes share: their own copy of the URI, the memory
// manager, and adding a picture from a file.
class CCoverArtFileTagBase : public tessel::CObject, public virtual ICoverArtFileTag {
public:
    explicit CCoverArtFileTagBase(const tessel::IURI& uri);
    ~CCoverArtFileTagBase() override;

    tessel::P<tessel::IURI> getURI() override;
    void setMemoryManager(tessel::IMemoryManager* manager) override;
    void addCoverArtFromFile(const tessel::IURI& uri, CoverArtType type) override;

protected:
    // The file name TagLib opens.
    std::string fileName() const;

    tessel::P<tessel::IURI> m_uri;
    tessel::P<tessel::IMemoryManager> m_memoryManager;
};

} // namespace filetag
