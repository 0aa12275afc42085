/*
 * Makes a fresh folder under the system temp directory, points HOME at it for the whole process
 * and removes it with its contents on destruction.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempHome::TempHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-home-XXXXXX").string();

    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary HOME");

    folder = pattern;
    setenv ("HOME", folder.c_str(), 1);
    // With the XDG variables unset, config and data paths fall back to locations under the new
    // HOME.
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");
}

TempHome::~TempHome()
{
    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
}
