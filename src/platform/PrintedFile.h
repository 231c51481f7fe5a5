#pragma once

#include "platform/HeldFile.h"

#include <QString>

#include <functional>

namespace kivo {

// A print to a file is written first to a file of this user's alone (HeldFile.h) in the temporary
// folder, so that no copy of the pages stands where others may read it while they are written. Its
// name follows from the chosen file and the user: the next print of that file removes what a print
// killed midway left; should something else hold the name, or another print of the same file be
// using it, a name of chance is taken. Not held when no file can be made. printScratchName() is the
// name that follows.
HeldFile makePrintScratch(const QString &chosen);
QString printScratchName(const QString &chosen);

// Whether a print may go to the file, as writing it would: an existing file (links followed) that the
// user may write, or none yet, in a folder where the user may make it.
bool mayPrintInto(const QString &chosen);

enum class PrintedFile {
    Written,   // the chosen file holds the printout
    Untouched, // the chosen file is as it was (a file that was not there is not there)
    Emptied,   // writing failed after the old text was touched: the file is left empty
};

// Puts the whole printout `scratch` into `chosen` as writing that file would, through a link (to a
// file not yet made too). A file that can be replaced whole without losing anything of it (none yet,
// or a plain file of this user's with one name and no access list or other extended attribute, in a
// folder where the user may make a file) is: the printout is written beside it under a hidden name
// that follows from its name, only this user's while it is written, then given the file's mode and
// group and renamed over it, so that a print killed at any moment leaves the old text or the new
// whole. Every other file is written into itself, which keeps its inode, owner, mode, access list
// and other names: room for the whole printout is taken first, so a full disk or a size limit leaves
// the file as it was; a write that fails after that leaves it empty, so that no cut print stands
// under its name.
PrintedFile writePrintInto(const QString &scratch, const QString &chosen);

// The moments of writePrintInto() that a kill may meet, for tests to look at the files then.
enum class PrintStep {
    RoomTaken,    // written into itself: room is taken, the old text not yet touched
    CopiedBeside, // replaced: the whole printout stands beside the file, still this user's alone
};
void watchPrintSteps(std::function<void(PrintStep)> watcher);

} // namespace kivo
