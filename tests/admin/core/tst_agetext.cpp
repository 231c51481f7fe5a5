// The age text of the Reports page.
#include "admin/core/AgeText.h"

#include <QTest>

// Checks Age_In_Years_Months row by row: age_data() gives a birth date, a reference date and the
// exact text expected, blanks included, and age() compares the result with that text, with no
// window or database involved.
class AgeTextTest : public QObject
{
    Q_OBJECT

private slots:
    void age_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("text");
        // From January 1980 to October 2004 is 24 * 12 + 9 = 297 months, which splits into 24
        // years and 9 months.
        QTest::newRow("297 months") << "01/01/80" << "01/10/04" << " 24 y  9 m";
        QTest::newRow("day before 24th birthday") << "15/12/80" << "14/12/04" << " 23 y  11 m";
        QTest::newRow("on the 24th birthday") << "15/12/80" << "15/12/04" << " 24 y  0 m";
        QTest::newRow("next day across a month end") << "31/03/80" << "01/04/80" << " 0 y  0 m";
        // February has no 31st, so the last day of the shorter month completes the month.
        QTest::newRow("to the last day of a shorter month") << "31/01/80" << "29/02/80" << " 0 y  1 m";
        QTest::newRow("leap-day birth in a common year") << "29/02/80" << "28/02/81" << " 1 y  0 m";
        QTest::newRow("five months before birth") << "15/06/80" << "15/01/80" << "-1 y -5 m";
        QTest::newRow("ISO reference date") << "01/01/80" << "2004-10-01" << " 24 y  9 m";
        QTest::newRow("year 30 is 1930") << "01/01/30" << "01/01/2000" << " 70 y  0 m";
        QTest::newRow("year 29 is 2029") << "01/01/29" << "01/07/2030" << " 1 y  6 m";
        // A date that cannot be read gives an empty text instead of an age.
        QTest::newRow("unreadable birth") << "" << "01/01/04" << "";
        QTest::newRow("impossible date") << "31/02/80" << "01/01/04" << "";
    }
    void age()
    {
        QFETCH(QString, birth);
        QFETCH(QString, reference);
        QFETCH(QString, text);
        QCOMPARE(Age_In_Years_Months(birth, reference), text);
    }
};

QTEST_GUILESS_MAIN(AgeTextTest)
#include "tst_agetext.moc"
