#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>

namespace {

// wx shows a failed assertion in a modal dialog, which nobody answers under a virtual
// display: the test would hang until its time-out. Here it is printed and the run goes
// on, as in a build of wx without assertions.
void printAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                    const wxString& message) {
    std::fprintf(stderr, "wx assertion %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
                 function.utf8_str().data(), condition.utf8_str().data(), message.utf8_str().data());
}

const bool kInstalled = (wxSetAssertHandler(printAssertion), true);

} // namespace
