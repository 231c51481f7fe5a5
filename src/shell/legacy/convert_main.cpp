// kivo-convert: converts a database of the older product into the newer format (see README).
#include "shell/legacy/ConvertCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kivo::legacy::runConvertCommand(app.arguments().mid(1), QCoreApplication::applicationDirPath(), out, err);
}
