#pragma once

#include <csignal>
#include <sys/resource.h>

/** Files cannot grow beyond `bytes` while it lives: a write past it comes back short,
    as on a full disk. */
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &before);
        ::signal (SIGXFSZ, SIG_IGN);
        const rlimit limited { bytes, before.rlim_max };
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit() { ::setrlimit (RLIMIT_FSIZE, &before); }

    rlimit before {};
};
