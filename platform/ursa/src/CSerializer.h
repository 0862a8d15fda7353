#pragma once

#include "ursa/IProject.h"
#include "ursa/IWriter.h"

#include <string>

namespace ursa::engine {

ISerializer* createSerializer();
// The project file's text of a data project.
std::string projectDocument(IDataProject* project);
// A data project read from a project file's text, or null (last error set).
IDataProject* projectFromDocument(const std::string& text);
// Imports the newest session of an image file into a project's root: Joliet names when
// the image has them, else ISO 9660 names; present names stay.
bool importImageSession(IDataProject* project, const std::string& imageUri);

} // namespace ursa::engine
