#pragma once

#include <cstdint>

/** Where a change of state came from, carried with every report of it, so that a
    remote client that asked for a change is told of it once, as part of the report. */
struct ChangeOrigin
{
    enum class Source
    {
        window,
        remote,
        file,
        device
    };

    Source source = Source::window;
    /** The remote request that asked, as the transport numbered it; 0 for none. */
    std::uint64_t request = 0;

    static ChangeOrigin window() noexcept { return {}; }
    static ChangeOrigin remote (std::uint64_t request) noexcept { return { Source::remote, request }; }
    static ChangeOrigin file() noexcept { return { Source::file, 0 }; }
    static ChangeOrigin device() noexcept { return { Source::device, 0 }; }
};
