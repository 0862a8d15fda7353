#include "tessel/win32/CProcessFactory.h"

#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/win32/CProcess.h"

namespace tessel::win32 {

P<IProcess> CProcessFactory::tryCreateProcess(const IURI& program, const String& arguments,
                                              PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                              int32_t creationFlags) {
    (void)extra;
    if (program.hasScheme() && !program.isScheme(u"file"))
        return nullptr;
    return make<CProcess>(program, arguments, workingFolder.get(), creationFlags);
}

P<IProcess> CProcessFactory::createProcess(const IURI& program, const String& arguments,
                                           PFrail<IURI> workingFolder, PFrail<IBase> extra, int32_t creationFlags) {
    P<IProcess> process = tryCreateProcess(program, arguments, workingFolder, extra, creationFlags);
    if (!process)
        throw CURITypeNotSupportedError(&program);
    return process;
}

} // namespace tessel::win32
