// Makes the empty template database and the image database from the schema and the TSV files
// of content/db. Same input, same bytes: fixed page size, no timestamps, VACUUM at the end
// (except the administrator password's hash, which is salted, when one is set).
//
//   kivo-templatedb --out DIR --content DIR [--files DIR]...
//   The administrator password comes from the environment variable KIVO_TEMPLATE_ADMIN_PASSWORD
//   (stored hashed; unset or empty leaves the template without one).

#include "TsvLoader.h"

#include "common/Password.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

using namespace kivo;

namespace {

// Must run after the commit, because SQLite refuses VACUUM inside a transaction. The connection is
// closed before the rename so that the file is no longer in use when it moves.
void finish(Connection &connection, const QString &temporary, const QString &target)
{
    connection.execute(QStringLiteral("VACUUM"));
    connection.close();
    // QFile::rename does not overwrite an existing file, so the old target has to go first.
    QFile::remove(target);
    if (!QFile::rename(temporary, target))
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(target).toStdString());
}

} // namespace

// Builds both databases under temporary names, loads the TSV files into them, and only then puts
// them in place of the targets. A faulty TSV file therefore leaves the previous databases
// untouched. Returns 0 on success, 1 when building fails and 2 for bad arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString outDir;
    QString contentDir;
    QStringList fileDirs;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // An option given last, without its value, fails all three tests and ends in the usage
        // message. A repeated "--files" adds a directory, and their order is the search order for
        // BLOB files.
        if (i + 1 < args.size() && a == QLatin1String("--out"))
            outDir = args.at(++i);
        else if (i + 1 < args.size() && a == QLatin1String("--content"))
            contentDir = args.at(++i);
        else if (i + 1 < args.size() && a == QLatin1String("--files"))
            fileDirs << args.at(++i);
        else {
            std::fprintf(stderr, "usage: kivo-templatedb --out DIR --content DIR [--files DIR]...\n");
            return 2;
        }
    }
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: kivo-templatedb --out DIR --content DIR [--files DIR]...\n");
        return 2;
    }

    const QString workingTarget = QDir(outDir).filePath(QStringLiteral("KIVORuzaEmptyDatabase.mdb"));
    const QString imageTarget = QDir(outDir).filePath(QStringLiteral("image_database.mdb"));
    const QString workingTemp = workingTarget + QStringLiteral(".new");
    const QString imageTemp = imageTarget + QStringLiteral(".new");
    try {
        if (!QDir().mkpath(outDir))
            throw std::runtime_error(QStringLiteral("cannot make %1").arg(outDir).toStdString());
        // Clears what an interrupted run may have left, so that both databases start from new
        // files.
        QFile::remove(workingTemp);
        QFile::remove(imageTemp);

        const QString password = qEnvironmentVariable("KIVO_TEMPLATE_ADMIN_PASSWORD");
        Connection working;
        working.createFile(workingTemp);
        schema::createWorkingDatabase(working, password.isEmpty() ? QString() : hashPassword(password));
        Connection image;
        image.createFile(imageTemp);
        schema::createImageDatabase(image);

        // Stays empty without a content directory, and the databases then hold only what the
        // schema functions create. Sorting by name fixes the load order, which the directory
        // listing alone would not guarantee and identical output depends on.
        QStringList tsvFiles;
        if (!contentDir.isEmpty())
            tsvFiles = QDir(contentDir).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
        const QStringList imageTables = schema::imageDatabaseTables();
        // One transaction per database spans all files, so nothing is committed until the last one
        // has loaded.
        working.beginImmediate();
        image.beginImmediate();
        for (const QString &name : tsvFiles) {
            const QString path = QDir(contentDir).filePath(name);
            // Uses the same base name from which the loader derives its table. A name that is not
            // an image table goes to the working database, where the loader rejects it if no such
            // table exists.
            const bool toImage = imageTables.contains(QFileInfo(name).completeBaseName());
            loadTsvFile(toImage ? image : working, path, fileDirs);
        }
        working.commit();
        image.commit();
        finish(working, workingTemp, workingTarget);
        finish(image, imageTemp, imageTarget);
    } catch (const DbError &error) {
        std::fprintf(stderr, "kivo-templatedb: %s\n", error.what());
        // Both connections were declared inside the try block, so they are already destroyed when
        // the temporary files are removed here.
        QFile::remove(workingTemp);
        QFile::remove(imageTemp);
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kivo-templatedb: %s\n", error.what());
        QFile::remove(workingTemp);
        QFile::remove(imageTemp);
        return 1;
    }
    return 0;
}
