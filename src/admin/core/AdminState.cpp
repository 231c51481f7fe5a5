#include "admin/core/AdminState.h"

namespace {
AdminState g_state;
}

AdminState &adminState()
{
    return g_state;
}

void resetAdminState()
{
    g_state = AdminState{};
}
