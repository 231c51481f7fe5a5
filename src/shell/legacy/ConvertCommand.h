#pragma once

#include <QStringList>
#include <QTextStream>

namespace kivo::legacy {

// The kivo-convert command: "kivo-convert OLD-DATABASE [FOLDER]". Converts the old database
// into FOLDER/system/Ostra05ConversionDB.mdb (the program folder when FOLDER is left out;
// made empty first when the folder has none) and copies it to FOLDER/system/Ostra05Data.mdb.
// Prints what it did to `out`; on a failure prints the error to `err` and returns 1 (2 for a
// wrong command line). SIGINT and SIGTERM stop it: what the run made is removed, `err` says so,
// and it returns 128 plus the signal's number.
int runConvertCommand(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err);

} // namespace kivo::legacy
