#pragma once

// libisoburn's view of a drive, kept apart because libisoburn and libburn name the same C
// records in two C++ namespaces. Handles are libburn drives.

#include "CDrives.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ursa::engine::isoburnview {

// The drive, or null; `infos` is released with it.
void* grab(const std::string& address, void** infos);
void release(void* drive, void* infos, bool eject);
// libburn's disc status as libisoburn emulates it.
int status(void* drive);
bool erasable(void* drive);
void erase(void* drive, bool quick);
int64_t availableSpace(void* drive);
std::vector<std::vector<STrackFacts>> sessions(void* drive);

} // namespace ursa::engine::isoburnview
