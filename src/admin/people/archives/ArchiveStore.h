#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The file work behind the archiving screen: archive names, copies of database files, and the
// replacement of the working database. No widgets; every failure throws ArchiveError and leaves
// the files it was to replace as they were.
namespace kivo::archives {

class ArchiveError : public std::runtime_error
{
public:
    enum Number {
        PermissionDenied = 70, // the folder or file may not be written
        NotADatabase = 3343,   // the file is not a readable database of this system
        InUse = 3045,          // another program holds the working database
        SameFile = 3051,       // source and target are one file
    };
    ArchiveError(int number, const QString &description);
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// "KivoRuzaArchive_" ddMMyy "_" HHmm ".mdb", 31 characters. The hour is on the 24-hour clock,
// so that a morning's and an evening's archive of the same day do not share a name.
QString archiveFileName(const QDateTime &when);
// The name of the copy of the working database kept before a Load or a Clear replaces it:
// "KivoRuzaSafetyCopy_" ddMMyy "_" HHmmss ".mdb", with "_2", "_3", ... before the extension when
// the folder already holds that name.
QString safetyCopyPath(const QString &folder, const QDateTime &when);

// Empty when the file is a readable, undamaged database holding People and Customer_Details;
// otherwise why it is not, and what to do when something can be done.
QString databaseProblem(const QString &path);

// A database that a program left half-written (stopped in the middle of a change) has the
// change's journal beside it: the change is undone, as SQLite does whenever such a file is opened
// for writing, so that the database reads as it was last saved. Nothing happens when it cannot be
// written (databaseProblem then says so) or has no journal.
void undoUnfinishedChange(const QString &path);

// The tables ("the table Reasoning") and columns ("People.Sex") of the working database that the
// database at `path` lacks, in creation order; empty when it has them all.
QStringList missingSchemaParts(const QString &path);

// True when both paths name one existing file.
bool sameFile(const QString &a, const QString &b);

// A consistent copy of the database `source` at `target`: written to a temporary file in the
// target's folder, checked, then renamed over the target (an existing target is replaced only by
// a complete copy).
void snapshot(const QString &source, const QString &target);

// Replaces the working database by a copy of `source` (Load) and returns the path of the safety
// copy of the old working database. A half-written source is undone first (undoUnfinishedChange).
// The copy is brought to the current version (Upgrade_Database: the 5.1 tables and columns, hashes
// for clear-text passwords; the upgrade's own box shows a failure) and must then hold every table
// and column the programs use before it
// replaces anything. It is written into the working database through SQLite's backup, under the
// write lock that the safety copy (in `safetyFolder`) is made under too, so every connection sees
// it and no save of another program is lost in between. Returns an empty text, with nothing
// changed, when the upgrade failed.
QString loadInto(const QString &workingDatabase, const QString &source, const QString &safetyFolder,
                 const QDateTime &when);

// Replaces the working database by a copy of the empty template (Clear) that keeps the working
// database's product row (institution, administrator password, settings), and returns the path of
// the safety copy. Empty, with nothing changed, when the upgrade of the template copy failed.
QString clearInto(const QString &workingDatabase, const QString &templateDatabase, const QString &safetyFolder,
                  const QDateTime &when);

// Removes from `folder` the temporary copies that an interrupted Load, Clear or Save left: those
// of an ended process of this computer, and those of other computers (or of earlier versions,
// named without computer and process) not touched for a day (an hour for earlier versions).
// Returns how many files went.
int removeLeftovers(const QString &folder);

// Test seam: the named step fails once, as if the system refused it: an input/output error, or
// for NoWriteAccess no right to write the next temporary file.
enum class FailPoint { None, TemporaryCopy, SafetyCopy, Replace, NoWriteAccess };
void failAt(FailPoint point);
// Test seam: how long to wait for another program's lock (10 s unless set).
void setBusyWaitMs(int ms);

} // namespace kivo::archives
