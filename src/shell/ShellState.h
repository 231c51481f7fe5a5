#pragma once

#include "common/launch/LaunchArguments.h"

#include <QString>

#include <functional>

namespace kivo {
class ApplicationSetting;
}

// Product identity of the shell.
inline constexpr char kProgramName[] = "KivoShell";
inline constexpr char kDisplayName[] = "KIVO Vavu";
inline constexpr char kDefaultWebsite[] = "https://www.vamor-research.example/";
inline constexpr char kDefaultReaderAddress[] = "https://www.adobe.com/acrobat/pdf-reader.html";

// The shell's program-wide values.
struct ShellState
{
    // The one settings object; owned by the start-up road, null outside it.
    kivo::ApplicationSetting *setting = nullptr;
    // The folder of the running shell (no trailing "/"); tests point it elsewhere.
    QString programFolder;
    // The whole command line after the program name, as one text.
    QString commandLine;
    // The configured share folder with its trailing "/", empty when none is named; it stays set
    // when the working database was not found there (the menu's write test still uses it).
    QString shareFolder;
    // product.ini allusersextension as read.
    QString allUsersExtension;
    // The default data folder as the shared resolver settles it, with its trailing "/".
    QString defaultFolder;
    kivo::LaunchArguments launch;
    // Settings of product.ini [SETTINGS], with their defaults.
    QString websiteAddress;
    QString readerAddress;
};

ShellState &shellState();
void resetShellState();

// "KivoShell.<container>.<procedure>".
QString shellTrace(const char *container, const char *procedure);

// Ends the program at once, without teardown (the boxes that say why have been shown). Tests
// install a handler that records the code and throws ProgramEnded instead.
struct ProgramEnded
{
    int code = 0;
};
[[noreturn]] void endProgramNow(int code);
void setEndProgramHandler(std::function<void(int)> handler);
