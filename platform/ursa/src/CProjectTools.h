#pragma once

#include "ursa/IProjectTools.h"

namespace ursa::engine {

// `converter` may be null (names stay).
IFolderPopulator* createFolderPopulator(INameConverter* converter);
ISearchDirectory* createSearchDirectory();
INodeSourceChecker* createNodeSourceChecker();
IFilesystemCopy* createFilesystemCopy();
IFilesystemFactory* createFilesystemFactory();

} // namespace ursa::engine
