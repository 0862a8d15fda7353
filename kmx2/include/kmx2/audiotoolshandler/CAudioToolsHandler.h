#pragma once

#include "audiotools/audiotools.h"
#include "tessel/CObject.h"
#include "tessel/IDynamicLibrary.h"
#include "tessel/String.h"

namespace audiotoolshandler {

// The binding of the audio-tools library, loaded by absolute path from the program's
// folder when the handler is made. Each operation resolves its export anew; a missing
// library or export raises kmx2::common::CKMXError.
class CAudioToolsHandler : public tessel::CObject {
public:
    CAudioToolsHandler();

    // Uncounted objects of the library; the caller ends them through their own operations.
    audiotools::IEqualizer* createEqualizer();
    audiotools::INormalizeAnalysator* createNormalizeAnalysator();
    double convertDeltaDBValue(double difference);

    bool isLoaded() const { return m_library != nullptr; }

    // The library's file name in the program's folder, "audiotools.so"; tests point it elsewhere.
    static void setLibraryFileName(const tessel::String& fileName);
    static tessel::String getLibraryFileName();

private:
    void* resolve(const char16_t* name);

    tessel::P<tessel::IDynamicLibrary> m_library;
};

} // namespace audiotoolshandler
