/*
 * Runs one session of the shell: date format, settings, password and, once that is accepted, the
 * menu. The settings object is owned here and lent to the rest through shellState().setting, so
 * nobody may keep that pointer after this call. A refused date format, a refused password and a
 * reported error all return true.
 */
#include "shell/ShellRoad.h"

#include "library/ApplicationSetting.h"
#include "library/ErrorReporter.h"
#include "shell/ReturnPasswordScreen.h"
#include "shell/ShellState.h"
#include "shell/StartPasswordScreen.h"
#include "shell/StartupMenu.h"
#include "shell/StartupRoad.h"

#include <memory>

bool runShellRoad()
{
    ShellState &s = shellState();
    if (!StartupRoad::CheckDateFormat())
        return true;
    // Both live outside the try block because the catch block needs the settings, if they were
    // made, to report the error.
    std::unique_ptr<kivo::ApplicationSetting> setting;
    std::unique_ptr<kivo::ErrorReporter> errorReporter;
    try {
        setting = std::make_unique<kivo::ApplicationSetting>();
        // Lent out before the two loading steps, which find the object through shellState() and
        // raise error 91 without it.
        s.setting = setting.get();
        StartupRoad::GetInitialisationData();
        StartupRoad::GetRegistrationData(); // no product row: the list stays empty and nothing is accepted

        bool validated = false;
        if (s.commandLine == s.launch.giveBack) {
            ReturnPasswordScreen screen;
            screen.Form_Load();
            screen.exec();
            validated = screen.Validated();
        } else {
            StartPasswordScreen screen;
            screen.Form_Load();
            screen.exec();
            validated = screen.Validated();
        }
        if (validated) {
            StartupMenu menu;
            menu.Form_Load();
            menu.exec();
        }
    } catch (const ProgramEnded &) {
        s.setting = nullptr; // the settings go with the road
        return false;        // ended at once, as a real run would have
    } catch (...) {
        kivo::TracedError error = kivo::currentError(QString::fromLatin1(kProgramName));
        errorReporter = std::make_unique<kivo::ErrorReporter>();
        errorReporter->ShowError(error, setting ? setting->HostApplicationName() : QString(),
                                 kivo::ErrorReporter::rsDetailed, setting.get(), shellTrace("frmMain", "Main"));
    }
    // Exit step.
    s.setting = nullptr;
    setting.reset();
    errorReporter.reset();
    return true;
}
