// Saves one person's matrix results over and over until it is killed: save k holds k in every
// time column and the overall time, and 1 January 2000 + k days as the date.
#include "assessment/services/ResultSaver.h"
#include "assessment/services/TestRecord.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    kivo::Connection db;
    db.openFile(QString::fromLocal8Bit(argv[1]));
    const QString code = QString::fromLocal8Bit(argv[2]);
    TestRecord record;
    record.clear();
    std::printf("ready\n");
    std::fflush(stdout);
    for (int k = std::atoi(argv[3]) + 1;; ++k) {
        record.ItemTime.fill(k);
        record.TestSeconds = k;
        saveReasoningResults(db, code, record, QDate(2000, 1, 1).addDays(k));
        std::printf("%d\n", k);
        std::fflush(stdout);
    }
}
