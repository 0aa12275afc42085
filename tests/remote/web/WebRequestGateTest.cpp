/*
 * Checks WebRequestGate's three helpers with tables: which Host headers name this machine at the
 * bound port, when an Origin counts as the same host over http, and how the port-specific token
 * cookie is picked out of a Cookie header.
 */
#include "remote/web/WebRequestGate.h"

#include <gtest/gtest.h>

namespace
{
TEST (WebRequestGate, OnlyThisMachinesNamesWithTheBoundPortAreServed)
{
    // The gate is built from the bound port 9081 and the names this machine answers to.
    WebRequestGate gate (9081, { "localhost", "127.0.0.1", "::1", "studio.local", "192.168.1.20", "fe80::1" });

    struct Row
    {
        const char* host;
        bool allowed;
    };

    // Names match case-insensitively and IPv6 addresses need brackets. Rejected are the wrong
    // port, a missing port, the longer port 90811, unbracketed IPv6, an empty header, a missing
    // name, user info and an address not in the list.
    for (const auto& row : { Row { "localhost:9081", true }, Row { "LOCALHOST:9081", true }, Row { "127.0.0.1:9081", true }, Row { "[::1]:9081", true }, Row { "studio.local:9081", true }, Row { "192.168.1.20:9081", true }, Row { "[fe80::1]:9081", true },
                             // DNS rebinding: a name of someone else's that points here
                             Row { "evil.example:9081", false },
                             Row { "studio.local.evil.example:9081", false },
                             // the wrong port, or none
                             Row { "localhost:9080", false },
                             Row { "localhost", false },
                             Row { "localhost:90811", false },
                             Row { "::1:9081", false },
                             Row { "", false },
                             Row { ":9081", false },
                             Row { "user@localhost:9081", false },
                             Row { "192.168.1.21:9081", false } })
        EXPECT_EQ (gate.isAllowedHost (row.host), row.allowed) << row.host;
}

TEST (WebRequestGate, AnOriginMustBeTheSameHostOverPlainHttp)
{
    struct Row
    {
        const char* origin;
        const char* host;
        bool allowed;
    };

    // An empty Origin is allowed, and the scheme and name match case-insensitively. An https
    // scheme, another port, "null" and a trailing slash are all refused.
    for (const auto& row : { Row { "", "192.168.1.20:9080", true }, Row { "http://192.168.1.20:9080", "192.168.1.20:9080", true }, Row { "HTTP://Studio.local:9080", "studio.local:9080", true }, Row { "http://evil.example", "192.168.1.20:9080", false }, Row { "http://192.168.1.20:9081", "192.168.1.20:9080", false }, Row { "https://192.168.1.20:9080", "192.168.1.20:9080", false }, Row { "null", "192.168.1.20:9080", false }, Row { "http://192.168.1.20:9080/", "192.168.1.20:9080", false } })
        EXPECT_EQ (WebRequestGate::originMatchesHost (row.origin, row.host), row.allowed) << row.origin << " for " << row.host;
}

TEST (WebRequestGate, TheTokenIsReadFromItsPortsCookieOnly)
{
    EXPECT_EQ (WebRequestGate::cookieName (9080), "corvane_9080");
    // Only the exact name counts: corvane_90800 is a different cookie, so the lookup returns
    // empty.
    EXPECT_EQ (WebRequestGate::cookieValue ("a=1; corvane_9081=other; corvane_9080=abc", "corvane_9080"), "abc");
    EXPECT_EQ (WebRequestGate::cookieValue ("corvane_90800=abc", "corvane_9080"), "");
    EXPECT_EQ (WebRequestGate::cookieValue ("", "corvane_9080"), "");
}
} // namespace
