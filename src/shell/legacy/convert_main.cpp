// kivo-convert: converts a database of the older product into the newer format (see README).
#include "shell/legacy/ConvertCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code =
        kivo::legacy::runConvertCommand(app.arguments().mid(1), QCoreApplication::applicationDirPath(), out, err);
    if (code > 128) {
        // Stopped by a signal, once it had tidied up: end as the signal would have, so that a
        // shell that sent it knows.
        std::signal(code - 128, SIG_DFL);
        std::raise(code - 128);
    }
    return code;
}
