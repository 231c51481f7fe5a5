/*
 * Checks the date-of-birth and sex boxes that a DobPicker drives, together with the leap year rule
 * behind the length of the day list. The combo boxes belong to the test object and outlive each
 * picker, so init fills them afresh before every test and cleanup removes the picker again. The
 * tests act as a user would, by changing the chosen index, and then read the boxes or the date
 * text. Since the day list depends on month and year, the order of those changes matters.
 */
#include "common/pickers/DateRules.h"
#include "common/pickers/DobPicker.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class TestPickers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leapYears_data();
    void leapYears();
    void freshSet();
    void dayListFollowsMonthAndYear_data();
    void dayListFollowsMonthAndYear();
    void dateOfBirthText_data();
    void dateOfBirthText();
    void gender();
    void selectStoredDate_data();
    void selectStoredDate();

private:
    QComboBox m_day, m_month, m_year, m_sex;
    QLineEdit m_sexText;
    DobPicker *m_picker = nullptr;
};

void TestPickers::init()
{
    // A fixed clock keeps the results independent of the day on which the tests run.
    kivo::Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(10, 0)));
    m_picker = new DobPicker(&m_day, &m_month, &m_year, &m_sex, &m_sexText);
    // Fills 31 days with day 1 chosen, the length that fits January, the month a fresh set shows.
    m_picker->Populate_Date_List(31, 1);
    m_picker->Populate_Months_List();
    m_picker->Populate_Year_List();
    m_picker->Set_Sex_Combo();
}

void TestPickers::cleanup()
{
    // The next init ties a new picker to the same boxes, so the old one has to go first.
    delete m_picker;
    kivo::Clock::reset();
}

void TestPickers::leapYears_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    QTest::newRow("1996") << 1996 << true;
    QTest::newRow("1997") << 1997 << false;
    QTest::newRow("1900 century") << 1900 << false;
    QTest::newRow("2000 fourth century") << 2000 << true;
}

void TestPickers::leapYears()
{
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(IsLeapYear(year), leap);
    // The overload for a date must agree with the one for a year; 1 March exists in every year, so
    // the date is valid.
    QCOMPARE(IsLeapYear(QDate(year, 3, 1)), leap);
}

void TestPickers::freshSet()
{
    QCOMPARE(m_day.count(), 31);
    QCOMPARE(m_day.currentText(), QStringLiteral(" 1"));
    QCOMPARE(m_month.currentText(), QStringLiteral("January"));
    QCOMPARE(m_month.count(), 12);
    QCOMPARE(m_year.count(), 71);
    QCOMPARE(m_year.itemText(0), QStringLiteral(" 1930"));
    // The index is the year less the first one: 1970 - 1930 = 40. The list ends at index 70, the
    // year 2000.
    QCOMPARE(m_year.itemText(40), QStringLiteral(" 1970"));
    QCOMPARE(m_year.currentText(), QStringLiteral(" 2000"));
    QCOMPARE(m_sex.currentText(), QStringLiteral("Male"));
    QCOMPARE(m_sexText.text(), QStringLiteral("M"));
}

// Steps: each is "d<day>", "m<month 1-12>" or "y<year>"; then the expected list length and chosen day.
void TestPickers::dayListFollowsMonthAndYear_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("chosen");
    // With 31 chosen in March, February 1996 cuts the list to 29 entries, and the choice falls to
    // the last day left instead of being lost. In the next row 1997 cuts both to 28.
    QTest::newRow("31 March then February of a leap year") << QStringList{"y1996", "m3", "d31", "m2"} << 29 << 29;
    QTest::newRow("then a common year") << QStringList{"y1996", "m3", "d31", "m2", "y1997"} << 28 << 28;
    QTest::newRow("29 February 1996 then 1997") << QStringList{"y1996", "m2", "d29", "y1997"} << 28 << 28;
    QTest::newRow("15 June then July") << QStringList{"m6", "d15", "m7"} << 31 << 15;
    QTest::newRow("31 January then April") << QStringList{"d31", "m4"} << 30 << 30;
    QTest::newRow("year change outside February") << QStringList{"m4", "d30", "y1997"} << 30 << 30;
}

void TestPickers::dayListFollowsMonthAndYear()
{
    QFETCH(QStringList, steps);
    QFETCH(int, days);
    QFETCH(int, chosen);
    // The steps must run in the order given, since each one acts on the day list the step before
    // it left. Days and months count from 1 and the indexes from 0.
    for (const QString &step : steps) {
        const int value = step.mid(1).toInt();
        if (step.startsWith(u'd'))
            m_day.setCurrentIndex(value - 1);
        else if (step.startsWith(u'm'))
            m_month.setCurrentIndex(value - 1);
        else
            m_year.setCurrentIndex(value - kivo::firstBirthYear);
    }
    QCOMPARE(m_day.count(), days);
    QCOMPARE(m_day.currentIndex() + 1, chosen);
}

void TestPickers::dateOfBirthText_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 March 1985") << 5 << 3 << 1985 << "05/03/85";
    QTest::newRow("12 November 2000") << 12 << 11 << 2000 << "12/11/00";
}

void TestPickers::dateOfBirthText()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, text);
    // The day comes last, because a change of year or month can shorten the day list and move the
    // chosen day.
    m_year.setCurrentIndex(year - kivo::firstBirthYear);
    m_month.setCurrentIndex(month - 1);
    m_day.setCurrentIndex(day - 1);
    QCOMPARE(m_picker->dateOfBirthText(), text);
}

void TestPickers::gender()
{
    // Changing the box alone must bring the letter beside it into line; filling the box again goes
    // back to the first entry and its letter.
    m_sex.setCurrentIndex(1);
    QCOMPARE(m_sexText.text(), QStringLiteral("F"));
    m_picker->Set_Sex_Combo();
    QCOMPARE(m_sexText.text(), QStringLiteral("M"));
}

void TestPickers::selectStoredDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("29 February") << "29/02/96" << true << "29/02/96";
    // Two-digit years are placed within the list's range of 1930 to 2000, so 30 is read as 1930.
    QTest::newRow("two-digit 30 is 1930") << "01/01/30" << true << "01/01/30";
    QTest::newRow("four-digit year") << "14/07/1990" << true << "14/07/90";
    QTest::newRow("four-digit 2000") << "03/03/2000" << true << "03/03/00";
    QTest::newRow("no year") << "1/1" << false << "";
    QTest::newRow("year before the list") << "01/01/1929" << false << "";
}

void TestPickers::selectStoredDate()
{
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    QFETCH(QString, chosen);
    QCOMPARE(m_picker->selectDateOfBirth(stored), shown);
    // A refused text has no expected date, so only the return value is checked for it.
    if (shown)
        QCOMPARE(m_picker->dateOfBirthText(), chosen);
}

// The combo boxes are members and need a QApplication before they are built; this macro makes it
// ahead of the test object.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
