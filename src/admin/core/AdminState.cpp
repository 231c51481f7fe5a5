#include "admin/core/AdminState.h"

#include "common/sounds/Sounds.h"

namespace {
AdminState g_state;
// The click and the default tone lie in this program's folder.
[[maybe_unused]] const bool g_soundsFolder = (kivo::setSoundsProgramFolder([] { return g_state.programFolder; }), true);
}

AdminState &adminState()
{
    return g_state;
}

void resetAdminState()
{
    g_state = AdminState{};
}
