// kivo-converted-db PATH: makes the empty converted database that the build installs.
#include "library/TracedError.h"
#include "shell/legacy/ConvertedDatabase.h"

#include <QCoreApplication>
#include <QTextStream>

// Hands its single argument to createConvertedDatabase and turns the outcome into an exit status:
// 0 on return, 1 with the error's description on stderr after an exception, 2 for a wrong argument
// count.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "Usage: kivo-converted-db PATH\n";
        return 2;
    }
    try {
        kivo::legacy::createConvertedDatabase(app.arguments().at(1));
        return 0;
    } catch (...) {
        err << kivo::currentError(QStringLiteral("kivo-converted-db")).description() << "\n";
        return 1;
    }
}
