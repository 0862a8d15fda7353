// libisoburn's view of a grabbed drive: on overwritable media (and stdio: files) it keeps
// the sessions in the first 64 KiB, which plain libburn does not see.

#include "CIsoburnView.h"

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <libisoburn/libisoburn.h>

struct burn_drive;
struct burn_drive_info;
struct burn_toc_entry;

namespace ursa::engine::isoburnview {

namespace {

::burn_drive* drive(void* handle) {
    return reinterpret_cast<::burn_drive*>(handle);
}

} // namespace

void* grab(const std::string& address, void** infos) {
    ::burn_drive_info* list = nullptr;
    std::string copy = address;
    if (isoburn_drive_scan_and_grab(&list, copy.data(), 0) != 1 || !list)
        return nullptr;
    *infos = list;
    return reinterpret_cast<burn::burn_drive_info*>(list)[0].drive;
}

void release(void* handle, void* infos, bool eject) {
    isoburn_drive_release(drive(handle), eject ? 1 : 0);
    burn::burn_drive_info_free(reinterpret_cast<burn::burn_drive_info*>(infos));
}

int status(void* handle) {
    return static_cast<int>(isoburn_disc_get_status(drive(handle)));
}

bool erasable(void* handle) {
    return isoburn_disc_erasable(drive(handle)) == 1;
}

void erase(void* handle, bool quick) {
    isoburn_disc_erase(drive(handle), quick ? 1 : 0);
}

int64_t availableSpace(void* handle) {
    return static_cast<int64_t>(isoburn_disc_available_space(drive(handle), nullptr));
}

std::vector<std::vector<STrackFacts>> sessions(void* handle) {
    std::vector<std::vector<STrackFacts>> result;
    isoburn_toc_disc* disc = isoburn_toc_drive_get_disc(drive(handle));
    if (!disc)
        return result;
    int sessionCount = 0;
    isoburn_toc_session** list = isoburn_toc_disc_get_sessions(disc, &sessionCount);
    for (int s = 0; list && s < sessionCount; ++s) {
        int trackCount = 0;
        isoburn_toc_track** tracks = isoburn_toc_session_get_tracks(list[s], &trackCount);
        std::vector<STrackFacts> session;
        for (int t = 0; tracks && t < trackCount; ++t) {
            burn::burn_toc_entry entry {};
            isoburn_toc_track_get_entry(tracks[t], reinterpret_cast<::burn_toc_entry*>(&entry));
            STrackFacts track;
            track.start = entry.extensions_valid & 1 ? entry.start_lba : 0;
            track.length = entry.extensions_valid & 1 ? entry.track_blocks : 0;
            track.audio = (entry.control & 4) == 0;
            session.push_back(track);
        }
        result.push_back(std::move(session));
    }
    isoburn_toc_disc_free(disc);
    return result;
}

} // namespace ursa::engine::isoburnview
