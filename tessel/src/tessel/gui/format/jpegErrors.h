#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tessel::gui::format {

// libjpeg's error handler for our coders: a fatal error jumps back to the coder's setjmp
// (libjpeg would go on otherwise), and its messages stay quiet.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Fills `errors` and answers the handler to put into the coder's `err`.
inline jpeg_error_mgr* installJpegErrors(JpegErrorManager& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr info) {
        std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
    };
    errors.base.output_message = [](j_common_ptr) {};
    return manager;
}

} // namespace tessel::gui::format
