/*
 * Runs one conversion from the command line: checks the arguments, opens the old database, makes
 * the target folder and an empty converted database where they are absent, then lets
 * LegacyConversion do the copying. Two flags record what this run itself created, and the shared
 * failure path uses them to decide what to delete and what to report. The report on `out` is
 * written only after the conversion has returned, so a failed run prints nothing there.
 */
#include "shell/legacy/ConvertCommand.h"

#include "library/ApplicationSetting.h"
#include "library/TracedError.h"
#include "shell/legacy/ConvertedDatabase.h"
#include "shell/legacy/LegacyConversion.h"
#include "shell/legacy/LegacyResults.h"
#include "shell/legacy/StopSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivo::legacy {

namespace {

// Tries each old test in turn and returns an empty string when none has that table name. The loop
// ends at SecondaryNonWords, so a test numbered after it would not be found.
QString newTableOf(const QString &oldName)
{
    for (int i = 0; i <= int(OldTest::SecondaryNonWords); ++i) {
        const auto test = static_cast<OldTest>(i);
        if (oldTable(test) == oldName)
            return newTable(test);
    }
    return {};
}

} // namespace

int runConvertCommand(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err)
{
    if (arguments.size() < 1 || arguments.size() > 2 || arguments.value(0).startsWith(u'-')) {
        err << "Usage: kivo-convert OLD-DATABASE [FOLDER]\n"
               "Converts a database of the older product (a Jet 3/4 .mdb file, or an SQLite file) into\n"
               "FOLDER/system/Ostra05ConversionDB.mdb and copies that to FOLDER/system/Ostra05Data.mdb.\n"
               "FOLDER is the program folder when left out. The old database is only read.\n";
        err.flush();
        return 2;
    }
    const QString oldPath = arguments.at(0);
    const QString folder = QDir(arguments.value(1, programFolder)).absolutePath();
    const QString converted = convertedDatabasePath(folder);
    // Taken from the database path so the two cannot disagree: for the folder /a they are
    // /a/system/Ostra05ConversionDB.mdb and /a/system.
    const QString systemFolder = QFileInfo(converted).absolutePath();
    const QString newData = QDir(folder).filePath(QStringLiteral("system/Ostra05Data.mdb"));
    bool madeSystemFolder = false;
    bool madeConverted = false;
    ApplicationSetting settings;
    settings.setBaseDirectory(folder);
    // Declared outside the try, as the catch block still asks it for its committed rows and
    // persons.
    LegacyConversion run(settings);
    const StopSignals stopSignals;
    try {
        if (!QFileInfo(folder).isDir())
            throw TracedError(76, QStringLiteral("KivoConvert"), QStringLiteral("Path not found: %1").arg(folder));
        // A file that is no database is refused before anything is written into the folder.
        openOldDatabase(oldPath);
        throwIfStopped();
        // Must be noted before mkpath, which also succeeds when the folder is already there.
        madeSystemFolder = !QFileInfo(systemFolder).isDir();
        if (!QDir(folder).mkpath(QStringLiteral("system")))
            throw TracedError(75, QStringLiteral("KivoConvert"), QStringLiteral("Path/File access error: %1").arg(folder));
        // Needs the system folder to exist, because it locks that folder. False means a database
        // was already there, which a failure must then leave in place.
        madeConverted = ensureConvertedDatabase(converted);
        run.Convert_Old_DataBase(oldPath);

        if (madeConverted)
            out << "Made the empty converted database from the program's copy of its schema\n";

        out << "Read " << QFileInfo(oldPath).absoluteFilePath() << " (" << run.oldFormat() << ")\n";
        out << "Persons converted: " << run.people().size() << "\n";
        for (const auto &[table, count] : run.resultsCopied())
            out << "  " << table << " to " << newTableOf(table) << ", results copied: " << count << "\n";
        if (run.resultsCopied().isEmpty())
            out << "  No test results to copy\n";
        out << "Converted database: " << converted << "\n";
        out << "New data file: " << newData << "\n";
        out.flush();
        return 0;
    } catch (...) {
        const TracedError error = currentError(QStringLiteral("KivoConvert"));
        // What this run made is taken away again: a refused or stopped conversion leaves the
        // folder as it was.
        QStringList removed;
        if (madeConverted)
            removeConvertedDatabase(converted, removed);
        // rmdir removes only an empty folder, so the database has to go first.
        if (madeSystemFolder && QDir().rmdir(systemFolder))
            removed << systemFolder;
        const QStringList lines = error.lines();
        err << "kivo-convert: " << lines.value(0) << "\n";
        for (qsizetype i = 1; i < lines.size(); ++i)
            err << "  at " << lines.at(i) << "\n";
        const int stoppedBy = stopSignal();
        if (stoppedBy && !removed.isEmpty())
            err << "Removed what this run had made: " << removed.join(QStringLiteral(", ")) << "\n";
        // When this run made the database, its rows went with the file removed above, so the other
        // branch applies even after a commit.
        if (run.rowsCommitted() && !madeConverted) {
            // Only the copy failed: the rows stand in the converted database that was there.
            err << "The " << run.people().size() << " persons and their results were written to " << converted
                << ", but " << newData << " was not made from it.\n"
                << "Copy that file to " << newData
                << " by hand: converting again would add the persons a second time.\n";
        } else {
            err << "Nothing was converted.\n";
        }
        err.flush();
        // A stop by SIGINT (2) gives 130, one by SIGTERM (15) gives 143.
        return stoppedBy ? 128 + stoppedBy : 1;
    }
}

} // namespace kivo::legacy
