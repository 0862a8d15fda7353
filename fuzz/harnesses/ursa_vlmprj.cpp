#include "../FuzzTarget.h"

#include "CSerializer.h"

#include <string>

// Reads a project file the way the engine's serializer does, and writes the project back.
TAVISTREL_FUZZ_TARGET(ursa_vlmprj) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ursa::IDataProject* project = ursa::engine::projectFromDocument(text)) {
        ursa::engine::projectDocument(project);
        project->Release();
    }
}
