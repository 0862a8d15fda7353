#include "orix2/utils/CORIX.h"

#include "orix2/utils/CDataDiscFileSystem.h"
#include "orix2/utils/CDataInStream.h"
#include "orix2/utils/CORIXException.h"
#include "orixText.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/IURI.h"

namespace orix2::utils {

CORIX::~CORIX() {
    if (m_handle)
        ORIX_Release(m_handle);
}

void CORIX::setHandle(ORIX_HANDLE handle) {
    if (handle)
        ORIX_AddRef(handle);
    if (m_handle)
        ORIX_Release(m_handle);
    m_handle = handle;
}

tessel::P<tessel::IFileSystem> CORIX::createFileSystem(IDataDisc* disc) {
    return tessel::make<CDataDiscFileSystem>(disc);
}

tessel::P<tessel::ISeekableInStream> CORIX::openStream(IFileObject* entry) {
    if (!entry)
        return nullptr;
    tessel::P<tessel::IURI> source = entry->getSourceUri();
    if (!source)
        return nullptr;
    ORIX_HANDLE stream = ORIX_CreateDataStreamFromURIW(m_handle, COrixText(source->toString()).get(), 0);
    if (!stream)
        return nullptr;
    // The wrapper holds its own reference; the creation reference goes even when it throws.
    struct SCreationReference {
        ORIX_HANDLE handle;
        ~SCreationReference() { ORIX_Release(handle); }
    } creation{stream};
    return tessel::make<CDataInStream>(stream, source.get());
}

tessel::P<CProject> CORIX::createDiscImageProject() {
    if (!m_handle)
        throw CORIXException(u"ORIX not initialized");
    ORIX_HANDLE project = ORIX_CreateDiscImageProject2(m_handle);
    if (!project)
        return nullptr;
    tessel::P<CProject> wrapper = tessel::make<CProject>(project);
    ORIX_Release(project);
    return wrapper;
}

tessel::P<CORIX>& getORIX() {
    static char key;
    return tessel::CGlobalObjFactory::access<CORIX>(&key, &tessel::createDefault<CORIX>);
}

} // namespace orix2::utils
