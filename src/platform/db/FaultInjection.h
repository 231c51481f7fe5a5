#pragma once

namespace kivo::faults {

// Test seam: the n-th data statement from now (1 = the next one; counting INSERT, UPDATE,
// DELETE and schema statements run by Connection::execute and by recordset writes, not
// BEGIN/COMMIT/ROLLBACK) fails with SQLite's I/O error before it runs. One shot.
void failDataStatement(int n);
void clear();

} // namespace kivo::faults
