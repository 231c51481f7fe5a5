#pragma once

namespace kivo {

// Wires the database helpers' boxes to Prompt and their pointer to the application's
// override cursor. Each program calls it once at start. Abort keeps the default: the process
// ends at once, without starting the shell.
void wireDbUiToPrompt();

} // namespace kivo
