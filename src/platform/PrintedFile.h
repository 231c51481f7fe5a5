#pragma once

#include <QString>

namespace kivo {

// A print to a file is written first to a file of this user's alone: 0600 whatever the umask, in
// the temporary folder, so that nothing stands beside the chosen file and its folder need not let
// the user make files. Its name follows from the chosen file and the user: the next print of that
// file removes what a print killed midway left (a plain file of this user's, never a link or
// another user's file); should something else hold that name, a name of chance is taken. Returns
// its path, empty when it cannot be made. printScratchName() is the name that follows.
QString makePrintScratch(const QString &chosen);
QString printScratchName(const QString &chosen);

// Whether a print may go to the file, as writing it would: an existing file (links followed) that the
// user may write, or none yet, in a folder where the user may make it.
bool mayPrintInto(const QString &chosen);

enum class PrintedFile {
    Written,   // the chosen file holds the printout
    Untouched, // the chosen file is as it was (a file that was not there is not there)
    Emptied,   // writing failed after the old text was touched: the file is left empty
};

// Puts the whole printout `scratch` into `chosen` as writing that file would: through a link (to a
// file not yet made too), into an existing file itself, which keeps its inode, owner, mode, access
// list and other names, or into a new file made with the mode a new file gets. Room for the whole
// printout is taken before the old text is touched, so a full disk leaves the file as it was; a
// write that fails after that leaves it empty, so that no cut print stands under its name.
PrintedFile writePrintInto(const QString &scratch, const QString &chosen);

} // namespace kivo
