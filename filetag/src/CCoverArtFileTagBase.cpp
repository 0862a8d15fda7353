#include "filetag/CCoverArtFileTagBase.h"

#include "filetag/fileTagUtils.h"

using namespace tessel;

namespace filetag {

CCoverArtFileTagBase::CCoverArtFileTagBase(const IURI& uri) : m_uri(uri.clone()) {}

CCoverArtFileTagBase::~CCoverArtFileTagBase() = default;

P<IURI> CCoverArtFileTagBase::getURI() {
    return m_uri;
}

void CCoverArtFileTagBase::setMemoryManager(IMemoryManager* manager) {
    m_memoryManager = manager;
}

void CCoverArtFileTagBase::addCoverArtFromFile(const IURI& uri, CoverArtType type) {
    P<IMemoryBlock> data = readFileIntoMemoryBlock(uri, m_memoryManager);
    CMimeType mimeType(uri.getExtension());
    if (!data)
        return;
    addCoverArt(*data, mimeType, type);
}

std::string CCoverArtFileTagBase::fileName() const {
    return toTagLibFileName(*m_uri);
}

} // namespace filetag
