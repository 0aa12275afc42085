#pragma once

/** The configuration files' type as the desktop knows it: the same names as the
    installed MIME definition, so the file dialogs show what a file manager opens.
*/
struct ConfigurationFileType
{
    static constexpr const char* mimeType = "application/x-audio-corvane";
    static constexpr const char* extension = ".corvane";
    /** The framework's dialogs on Linux filter by pattern only. */
    static constexpr const char* pattern = "*.corvane";
};
