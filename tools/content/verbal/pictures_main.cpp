// kivo-verbal-pictures: draws the pictures of the link-word items, which the template-database
// generator stores in the image database.
//   kivo-verbal-pictures --content DIR --out DIR
// A picture whose bytes did not change is not written again; files the recipes no longer name go.
#include "ContentTable.h"
#include "LinkPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

using namespace kivo::content;

// Draws every recipe it can, rewrites only changed files, clears out old ones and then prints all
// faults together. One bad recipe does not stop the rest. The exit code is 2 for wrong usage, 1
// for any fault and 0 otherwise.
int main(int argc, char *argv[])
{
    // This must be set before QGuiApplication is built, which picks its platform then. "offscreen"
    // lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so the folder is removed only after the application is
    // gone.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);
    QString contentDir, outDir;
    const QStringList args = app.arguments();
    // Arguments are read in pairs from index 1; an unknown pair is skipped, and so is a last
    // argument without a partner.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--content"))
            contentDir = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--out"))
            outDir = args.at(i + 1);
    }
    if (contentDir.isEmpty() || outDir.isEmpty()) {
        std::fprintf(stderr, "usage: kivo-verbal-pictures --content DIR --out DIR\n");
        return 2;
    }
    QString error;
    const auto table = ContentTable::load(QDir(contentDir).filePath(QStringLiteral("verbal/pictures.tsv")), &error);
    if (!table) {
        std::fprintf(stderr, "kivo-verbal-pictures: %s\n", qPrintable(error));
        return 1;
    }
    QDir out(outDir);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kivo-verbal-pictures: cannot make %s\n", qPrintable(outDir));
        return 1;
    }
    static const QRegularExpression nameRx(QStringLiteral("^[A-Za-z0-9_]+\\.png$"));
    QStringList errors;
    QSet<QString> made;
    for (const ContentRow &row : table->rows) {
        const QString name = row.cell(0);
        const QColor ground(row.cell(1));
        if (!nameRx.match(name).hasMatch() || !ground.isValid() || row.cell(2).isEmpty()) {
            errors << QStringLiteral("%1: a picture needs a file name (.png), a ground colour and glyphs").arg(table->where(row));
            continue;
        }
        if (made.contains(name)) {
            errors << QStringLiteral("%1: %2 is drawn twice").arg(table->where(row), name);
            continue;
        }
        // The name is noted before drawing, so if drawing or writing fails, the clean-up below
        // still keeps the picture from an earlier run.
        made.insert(name);
        const QImage image = drawLinkPicture(row.cell(2), ground, &error);
        if (image.isNull()) {
            errors << QStringLiteral("%1: %2").arg(table->where(row), error);
            continue;
        }
        // The PNG is built in memory to compare it with the file on disk; equal bytes leave that
        // file and its time stamp alone.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QFile old(out.filePath(name));
        if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
            continue;
        // The old file may still be open after the comparison, and some platforms refuse to
        // replace an open file.
        old.close();
        // QSaveFile writes beside the target and renames on commit, so a failed write leaves the
        // old picture whole.
        QSaveFile file(out.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            errors << QStringLiteral("%1: cannot write %2: %3").arg(table->where(row), name, file.errorString());
    }
    // Any other PNG directly in this folder is deleted, so the output folder must not be shared
    // with pictures from elsewhere.
    for (const QString &name : out.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!made.contains(name))
            out.remove(name);
    for (const QString &e : errors)
        std::fprintf(stderr, "kivo-verbal-pictures: %s\n", qPrintable(e));
    return errors.isEmpty() ? 0 : 1;
}
