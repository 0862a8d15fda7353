#include "../core/CoreTestText.h"
#include "tessel/net/win32/CSocketError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <netdb.h>

using namespace tessel;
using namespace tessel::net::win32;

namespace {

TEST(SocketErrorTest, TheMessageIsChosenByTheCode) {
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {ENETRESET, "The connection was closed due to a network failure (code=102)."},
        {ECONNABORTED, "The connection was closed due to a timeout or protocol failure (code=103)."},
        {ECONNRESET, "The connection was closed by the remote host (code=104)."},
        {ETIMEDOUT, "The connection timed out (code=110)."},
        {ECONNREFUSED, "Connection refused by the remote side (code=111)."},
        {EHOSTDOWN, "The remote host is not available (code=112)."},
        {EHOSTUNREACH, "No route to remote host (code=113)."},
        {EPIPE, "Network socket error (code=32)."},
        {0, "Network socket error (code=0)."},
        {EAI_NONAME, "Network socket error (code=-2)."},
        {10093, "Network socket error (code=10093)."},
    };
    for (const Case& c : cases) {
        const CSocketError error(c.code);
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.getCode(), c.code);
        EXPECT_EQ(textOf(error.getName()), "Error");
        // A clone is a plain copy of name and message.
        P<CException> copy = error.clone();
        EXPECT_EQ(dynamic_cast<CSocketError*>(copy.get()), nullptr);
        EXPECT_STREQ(copy->what(), c.message);
    }
}

} // namespace
