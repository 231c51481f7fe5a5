#pragma once

// Shows the database helpers' boxes as the program's own boxes; Abort ends the program at once,
// without starting the shell.
void wireAdminDbUi();
