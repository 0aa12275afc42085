#pragma once

#include <string>

/** Points HOME at a fresh temporary folder for the life of the object, so that
    nothing a test does reaches the real home folder. */
class TempHome final
{
public:
    TempHome();
    ~TempHome();

    const std::string& path() const noexcept { return folder; }

private:
    std::string folder;
};
