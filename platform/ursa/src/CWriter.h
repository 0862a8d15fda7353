#pragma once

#include "ursa/IDiscImageCreator.h"
#include "ursa/IWriter.h"

namespace ursa::engine {

// The engine's recorder that writes an image file through a libburn stdio: drive.
IRecorder* imageFileRecorder();
IDiscImageCreatorFactory* createCreatorFactory();
// The one factory of the engine, not referenced.
IDiscImageCreatorFactory* globalCreatorFactory();
ISessionedDiscImageWriter* createWriter();
IOptions* createOptions();
IOptionsFilterBuilder* createFilterBuilder();
IOptionsFilterChain* createFilterChain();
IOptionsFilterProviderAndListener* createProviderList();
IStatusDevice* defaultStatusDevice();
IErrorList* errorList();

} // namespace ursa::engine
