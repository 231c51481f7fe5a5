#pragma once

namespace kivo {
class DbError;
}

// The box the assessment program's screens show for a database error they catch themselves:
// "Error - <number> from <source>" and the description, titled "Error".
void showDbErrorBox(const kivo::DbError &error);
