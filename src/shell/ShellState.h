#pragma once

#include "common/datafolder/DataFolder.h"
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
    // Where the data lives, as the shared resolver settles it from product.ini's share setting:
    // its shareFolder is the configured share with its trailing "/" (empty when none is named) and
    // stays set when the working database was not found there (the menu's write test still uses it).
    kivo::DataFolder data;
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
