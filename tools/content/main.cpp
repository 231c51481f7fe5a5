// kivo-content: makes the program folder's media tree from the text sources in content/.
//   kivo-content --content DIR --out PROGRAM_DIR [--work DIR] [--espeak PATH] [--sox PATH] [--quiet]
#include "Generator.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Hash order must not change from run to run: a fixed seed keeps every output byte the same.
    QHashSeed::setDeterministicGlobalSeed();
    // Fonts need a platform; drawing never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build has no session: give the toolkit a private runtime folder rather than a warning.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({
        {QStringLiteral("content"), QStringLiteral("The content sources."), QStringLiteral("dir")},
        {QStringLiteral("out"), QStringLiteral("The program folder to fill."), QStringLiteral("dir")},
        {QStringLiteral("work"), QStringLiteral("Where made sounds are kept between runs."), QStringLiteral("dir")},
        {QStringLiteral("espeak"), QStringLiteral("The espeak-ng program."), QStringLiteral("path")},
        {QStringLiteral("sox"), QStringLiteral("The sox program."), QStringLiteral("path")},
        {QStringLiteral("quiet"), QStringLiteral("Say nothing unless something fails.")},
    });
    parser.process(app);
    if (!parser.isSet(QStringLiteral("content")) || !parser.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "kivo-content: --content and --out are required\n");
        return 2;
    }
    kivo::content::GeneratorOptions options;
    options.contentDir = parser.value(QStringLiteral("content"));
    options.outDir = parser.value(QStringLiteral("out"));
    options.workDir = parser.value(QStringLiteral("work"));
    options.log = !parser.isSet(QStringLiteral("quiet"));
    options.tools.espeak = parser.isSet(QStringLiteral("espeak"))
                               ? parser.value(QStringLiteral("espeak"))
                               : QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    options.tools.sox = parser.isSet(QStringLiteral("sox")) ? parser.value(QStringLiteral("sox"))
                                                            : QStandardPaths::findExecutable(QStringLiteral("sox"));

    const QStringList errors = kivo::content::generateContent(options);
    // A broken source can give hundreds of errors of one kind: the first ones say what is wrong.
    const qsizetype shown = qMin<qsizetype>(errors.size(), 40);
    for (qsizetype i = 0; i < shown; ++i)
        std::fprintf(stderr, "kivo-content: %s\n", qPrintable(errors.at(i)));
    if (errors.size() > shown)
        std::fprintf(stderr, "kivo-content: ... and %lld more errors\n", static_cast<long long>(errors.size() - shown));
    return errors.isEmpty() ? 0 : 1;
}
