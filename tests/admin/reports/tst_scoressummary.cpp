// The scores summary: who is listed, in which order, with which texts and colours; the dates; the
// count; printing; and leaving for the menu.
#include "AdminFixture.h"
#include "ScoringFixture.h"
#include "platform/db/ConnectionString.h"

#include "admin/reports/ScoresSummaryScreen.h"
#include "admin/reports/ScoresSummary.h"
#include "platform/PrintDialogs.h"
#include "platform/grid/SpreadsheetGrid.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>

using namespace kivo;
namespace fx = scoringfixture;

namespace {

// One flag per test. A person whose five flags are all set counts as complete, and those are the
// people Label5 adds up.
const TestsDone AllDone{1, 1, 1, 1, 1};

// Word ratings 1 and 8, memory 5, both categories 3.
fx::StoredAnswers moderateAnswers()
{
    // The three sets below build on this one: highAnswers copies it and replaces parts, and
    // topFigureAnswers mixes the other two. A change here therefore moves the expected rows of
    // several tests.
    fx::StoredAnswers a;
    a.reasoning = fx::reasoningPassedUpTo(30);
    VerbalAnswers requested;
    VerbalAnswers chosen;
    for (int n = 1; n <= VerbalItemCount; ++n) {
        // Items 41 to 50 meet neither condition and stay as constructed in both lists. Items 1 to
        // 40 and 51 to 60 are answered as requested, which makes 50 matching links.
        if (n <= 40 || (n >= 51 && n <= 60))
            requested[n] = chosen[n] = QStringLiteral("link%1").arg(n);
        else if (n > 60)
            requested[n] = chosen[n] = QStringLiteral("---");
    }
    a.requested = requested;
    a.chosen = chosen;
    a.recognition = fx::wordMarks({12, 0, 0, 12});
    a.construction = fx::wordMarks({5, 12, 12, 12});
    a.spanRequested = fx::spanItems();
    a.spanChosen = fx::spanAnswers(6);
    return a;
}

// Ratings 9, 9, 9; non-verbal 3, verbal 1.
fx::StoredAnswers highAnswers()
{
    // Starts from the moderate set, so the reasoning answers passed up to 30 and the requested
    // spans carry over. That is why the non-verbal category stays 3 here.
    fx::StoredAnswers a = moderateAnswers();
    VerbalAnswers requested;
    VerbalAnswers chosen;
    for (int n = 1; n <= VerbalItemCount; ++n) {
        // Links are requested for items 1 to 30 and "---" stands for the rest.
        requested[n] = n <= 30 ? QStringLiteral("link%1").arg(n) : QStringLiteral("---");
        // Items 1 to 20 match the request, 21 to 30 do not, and later ones repeat the "---". For n
        // = 25 the request is "link25" and the choice is "wrong".
        chosen[n] = n <= 20 ? requested[n] : n <= 30 ? QStringLiteral("wrong") : QStringLiteral("---");
    }
    a.requested = requested;
    a.chosen = chosen;
    a.recognition = fx::wordMarks({3, 0, 0, 0});
    a.construction = fx::wordMarks({0, 0, 0, 0});
    a.spanChosen = fx::spanAnswers(2);
    return a;
}

// Ratings 1, 1, 1; both categories 5.
fx::StoredAnswers ableAnswers()
{
    fx::StoredAnswers a;
    a.reasoning = fx::reasoningPassedUpTo(56);
    VerbalAnswers words;
    for (int n = 1; n <= VerbalItemCount; ++n)
        words[n] = QStringLiteral("link%1").arg(n);
    // The requested and chosen lists are the same, so every verbal item matches, and the spans
    // below match in the same way.
    a.requested = a.chosen = words;
    a.recognition = a.construction = fx::wordMarks({12, 0, 0, 12});
    a.spanRequested = a.spanChosen = fx::spanItems();
    return a;
}

// The worst ratings with the highest categories: the largest figure, 37.
fx::StoredAnswers topFigureAnswers()
{
    // Reasoning and verbal answers come from the able set, which gives categories 5 and 5. The
    // word and span answers come from the high set, which gives ratings 9, 9 and 9.
    fx::StoredAnswers a = ableAnswers();
    const fx::StoredAnswers h = highAnswers();
    a.recognition = h.recognition;
    a.construction = h.construction;
    a.spanChosen = h.spanChosen;
    return a;
}

QByteArray fileHash(const QString &path)
{
    // Hashes the whole content, so a single changed byte in the database shows. A file that cannot
    // be opened gives an empty array.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

// Qt Test runs init and cleanup around every test function, and around every data row, so each
// case has its own fixture and its own database. People must be added before openSummary, because
// the screen works from what is stored when it opens.
class TestScoresSummary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cellBands_data();
    void cellBands();
    void testDate_data();
    void testDate();
    void everybodyInRiskOrder();
    void nobodyCompleteListsNobody();
    void unreadableBankIsReported();
    void printsTheSheetOrCancelsQuietly();
    void hintsAndLeaving();
    void longNamesWholeAndNamesBeyondZInOrder();
    void gridFitsItsFrameAndPrintsNamesWhole();

private:
    // The keys of dates are column names of People and the values are stored as given. An empty
    // map leaves the date columns as the shared helper wrote them.
    void addPerson(const QString &code, const QString &surname, const QString &forename, const TestsDone &done,
                   const fx::StoredAnswers &answers, const QVariantMap &dates = {});
    // Gives a null pointer when another screen is current, so callers verify the result before
    // using it.
    ScoresSummaryScreen *openSummary();
    // "Print" on the screen shown, and the printed pages' text as laid out.
    // The printed sheet's text: laid out as on the page, or with "-raw" in the order it was drawn.
    QString printedSheet(const QString &mode = QStringLiteral("-layout"));
    // Joins the ten cells of a row with bars, which lets one comparison cover the whole row.
    static QString row(const SpreadsheetGrid *grid, int r);
    static QString colours(const SpreadsheetGrid *grid, int r);

    // Holds the database path and the temporary folder, so it has to outlive the connection below.
    std::unique_ptr<AdminFixture> m_fx;
    Connection m_db;
};

void TestScoresSummary::init()
{
    m_fx = std::make_unique<AdminFixture>();
    // The fixture comes first because it supplies the path the database is created at.
    fx::createDatabase(m_db, m_fx->database);
    // Points the application at the same file the test writes through m_db, so the screen sees the
    // people added here.
    adminState().dataConnectionString = kivo::connectionStringFor(m_fx->database);
    adminState().institution = QStringLiteral("Northfield College");
    PrintDialogs::setScripted(true);
    // The dialog state is not tied to one test object. Clearing it lets a test count the dialogs
    // shown from zero.
    PrintDialogs::clear();
}

void TestScoresSummary::cleanup()
{
    // The connection closes before the fixture goes, since the fixture holds the database it is
    // open on.
    m_db.close();
    m_fx.reset();
}

void TestScoresSummary::addPerson(const QString &code, const QString &surname, const QString &forename,
                                  const TestsDone &done, const fx::StoredAnswers &answers, const QVariantMap &dates)
{
    // The shared helper takes the code and the surname only, so the forename and the dates are
    // written afterwards to the row with the same code.
    fx::addPerson(m_db, code, surname, done, answers);
    m_db.execute(QStringLiteral("UPDATE People SET Forename = ?f WHERE StudentCode = ?c"),
                 {{QStringLiteral("f"), forename}, {QStringLiteral("c"), code}});
    // A column name cannot be bound as a parameter, so the key is put into the statement text and
    // must be a real column. The value and the code are bound.
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        m_db.execute(QStringLiteral("UPDATE People SET %1 = ?d WHERE StudentCode = ?c").arg(it.key()),
                     {{QStringLiteral("d"), it.value()}, {QStringLiteral("c"), code}});
}

ScoresSummaryScreen *TestScoresSummary::openSummary()
{
    // Navigation knows the screens by name, and Form36 is the scores summary.
    Navigation::show(QStringLiteral("Form36"));
    AdminFixture::settle();
    // The cast gives null if navigation ended on some other screen.
    auto *form = qobject_cast<ScoresSummaryScreen *>(Navigation::current());
    // Calls the timer's slot directly, so the tests need not wait for the timer to fire.
    if (form)
        form->Timer1_Timer();
    return form;
}

QString TestScoresSummary::printedSheet(const QString &mode)
{
    const QString pdf = m_fx->tmp.filePath(QStringLiteral("sheet.pdf"));
    // The answer to the print dialog has to be queued before the click that opens it.
    PrintDialogs::printToPdfNext(pdf);
    // Clicks the print label of the screen that is shown, so the summary must already be open.
    AdminFixture::click("HotLabel2");
    QProcess p;
    // Needs pdftotext on the search path. The last argument, a dash, sends the text to standard
    // output instead of a file.
    p.start(QStringLiteral("pdftotext"), {mode, pdf, QStringLiteral("-")});
    // An empty string comes back when the tool cannot start or takes longer than 20 seconds, and
    // the caller's text check then fails.
    return p.waitForFinished(20000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

QString TestScoresSummary::row(const SpreadsheetGrid *grid, int r)
{
    QStringList cells;
    // Cell columns count from 1: code, name, a date, the three ratings, the two categories, the
    // risk and the test date. A blank row therefore reads as nine bars.
    for (int c = 1; c <= 10; ++c)
        cells << grid->cellText(r, c);
    return cells.join(QLatin1Char('|'));
}

// Back colours of the score and risk cells, columns 4 to 9.
QString TestScoresSummary::colours(const SpreadsheetGrid *grid, int r)
{
    QStringList names;
    // Columns 4 to 6 are the ratings, 7 and 8 the categories and 9 the risk. A cell with no colour
    // of its own reads "none", so it cannot be mistaken for black, "0,0,0".
    for (int c = 4; c <= 9; ++c) {
        const QColor colour = grid->cellBackColor(r, c);
        names << (colour.isValid() ? QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue())
                                   : QStringLiteral("none"));
    }
    return names.join(QLatin1Char(' '));
}

void TestScoresSummary::cellBands_data()
{
    // The writer column selects the function under test: "rating", "risk", or a single letter that
    // goes to the category function.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("back");
    const QColor grey(225, 225, 225), green(0, 192, 0), orange(255, 128, 0), red(255, 0, 0);
    // Zero is written as one space, not as an empty text, on grey.
    QTest::newRow("rating 0 blank grey") << "rating" << "0" << " " << grey;
    // The rating rows test both ends of each band: 1 to 3 green, 4 to 6 orange, 7 to 9 red. The
    // value 10 lies past the last band and comes out black.
    QTest::newRow("rating 1 green") << "rating" << "1" << "1" << green;
    QTest::newRow("rating 3 green") << "rating" << "3" << "3" << green;
    QTest::newRow("rating 4 orange") << "rating" << "4" << "4" << orange;
    QTest::newRow("rating 6 orange") << "rating" << "6" << "6" << orange;
    QTest::newRow("rating 7 red") << "rating" << "7" << "7" << red;
    QTest::newRow("rating 9 red") << "rating" << "9" << "9" << red;
    QTest::newRow("rating 10 black") << "rating" << "10" << "10" << QColor(0, 0, 0);
    QTest::newRow("NVR 0 blank grey") << "N" << "0" << " " << grey;
    // Both categories go through one function and the letter sets the colour: N is blue and V is a
    // brighter green than the ratings use, 0,255,0 against 0,192,0.
    QTest::newRow("NVR 4 blue") << "N" << "4" << "4" << QColor(0, 128, 255);
    QTest::newRow("VR 2 green") << "V" << "2" << "2" << QColor(0, 255, 0);
    // An invalid QColor means the cell keeps the colour it has.
    QTest::newRow("other kind keeps colour") << "X" << "2" << "2" << QColor();
    // The risk is recognised with or without its letter prefix, and the text passes through
    // unchanged. Sorted as text, the prefixed labels run High, Moderate, Borderline, Low.
    QTest::newRow("High") << "risk" << "a... High" << "a... High" << red;
    QTest::newRow("High plain") << "risk" << "High" << "High" << red;
    QTest::newRow("Moderate") << "risk" << "b. Moderate" << "b. Moderate" << orange;
    QTest::newRow("Borderline") << "risk" << "c. Borderline" << "c. Borderline" << orange;
    QTest::newRow("Borderline plain") << "risk" << "Borderline" << "Borderline" << orange;
    QTest::newRow("Low") << "risk" << "d... Low" << "d... Low" << green;
    QTest::newRow("N/A white") << "risk" << "N/A" << "N/A" << QColor(255, 255, 255);
    // A text that matches no risk is still shown, with no colour set.
    QTest::newRow("other text keeps colour") << "risk" << "Not determined" << "Not determined" << QColor();
}

void TestScoresSummary::cellBands()
{
    QFETCH(QString, writer);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QColor, back);
    // Anything but "rating" and "risk" takes the last branch, which passes the first letter of the
    // writer as the kind. The writer must therefore not be empty.
    const summary::CellLook look = writer == "rating" ? summary::ratingCell(value.toInt())
                                   : writer == "risk" ? summary::riskCell(value)
                                                      : summary::categoryCell(value.toInt(), writer.at(0));
    QCOMPARE(look.text, text);
    QCOMPARE(look.back, back);
}

void TestScoresSummary::testDate_data()
{
    // The order of the five values matters, since the function under test gets a plain list and
    // can tell the tests apart only by position.
    QTest::addColumn<QVariantList>("stored"); // Reasoning, VerbalIQ, Reading, Spelling, Memory
    QTest::addColumn<QString>("shown");
    // An invalid variant plays the part of a date that was never stored.
    const QVariant none;
    QTest::newRow("only verbal") << QVariantList{none, "2015-05-14", none, none, none} << "14/05/15";
    // The memory date wins because of its place and not its age: 1 May is shown although the
    // matrix test was done on 20 May.
    QTest::newRow("matrix and memory: the memory date, though older")
        << QVariantList{"2015-05-20", none, none, none, "2015-05-01"} << "01/05/15";
    // The four empty texts are passed over, so the reasoning date is what remains.
    QTest::newRow("empty texts count as none") << QVariantList{"2015-05-20", "", "", "", ""} << "20/05/15";
    QTest::newRow("day-first text kept as a date") << QVariantList{none, none, "03/04/14", none, none} << "03/04/14";
    // With nothing stored the result is a row of zeros, which also appears in the Date column of
    // the list.
    QTest::newRow("no date") << QVariantList{none, none, none, none, none} << "0000/00/00";
}

void TestScoresSummary::testDate()
{
    QFETCH(QVariantList, stored);
    QFETCH(QString, shown);
    QStringList dates;
    // Each stored value first becomes text in its own position, with absent dates kept as entries,
    // so the list stays five long.
    for (const QVariant &v : stored)
        dates << summary::dateText(v);
    QCOMPARE(summary::Find_Test_Done_Date(dates), shown);
}

void TestScoresSummary::everybodyInRiskOrder()
{
    // Registered in an order unlike the list's; "abbot" sorts before "Baker" whatever the letter case.
    addPerson("BAKSAM001AAA", "Baker", "Sam", AllDone, moderateAnswers(), {{"VerbalIQ_Date", "2015-05-14"}});
    // No test done and no answers: this person is listed with blank scores and is left out of the
    // count.
    addPerson("ZERFIO001AAA", "Zero", "Fio", TestsDone{}, {});
    // Two dates, so that the list shows the memory date, 01/05/15, and not the later reasoning
    // date.
    addPerson("WARALA001AAA", "Ward", "Alan", AllDone, highAnswers(),
              {{"Reasoning_Date", "2015-05-20"}, {"Memory_Date", "2015-05-01"}});
    addPerson("FLYDIA001AAA", "Flyer", "Dia", AllDone, ableAnswers());
    addPerson("ABBCYR001AAA", "abbot", "Cyril", AllDone, moderateAnswers());
    // Answers for all the tests are stored but only two are flagged as done. The two word ratings
    // appear, the other scores stay blank and the risk is N/A.
    addPerson("PAREDD001AAA", "Part", "Eddy", TestsDone{0, 0, 1, 1, 0}, moderateAnswers(),
              {{"Spelling_Date", "2015-06-02"}});
    addPerson("MAXMAX001AAA", "Max", "Mo", AllDone, topFigureAnswers());
    // Taken after the last person is added and before the screen opens, so any difference later
    // comes from the screen.
    const QByteArray before = fileHash(m_fx->database);

    ScoresSummaryScreen *form = openSummary();
    QVERIFY(form);
    auto *grid = form->findChild<SpreadsheetGrid *>("fpSpread1");
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 7);
    // Max stands above Ward although both are High, because his figure is larger. Abbot and Baker
    // have equal scores and follow their names. The two incomplete people come last with N/A.
    const QStringList rows{
        "MAXMAX001AAA|Max Mo|01/02/90|9|9|9|5|5|a... High|0000/00/00",
        "WARALA001AAA|Ward Alan|01/02/90|9|9|9|3|1|a... High|01/05/15",
        "ABBCYR001AAA|abbot Cyril|01/02/90|1|8|5|3|3|b. Moderate|0000/00/00",
        "BAKSAM001AAA|Baker Sam|01/02/90|1|8|5|3|3|b. Moderate|14/05/15",
        "FLYDIA001AAA|Flyer Dia|01/02/90|1|1|1|5|5|d... Low|0000/00/00",
        "PAREDD001AAA|Part Eddy|01/02/90|1|8| | | |N/A|02/06/15",
        "ZERFIO001AAA|Zero Fio|01/02/90| | | | | |N/A|0000/00/00",
    };
    // The same seven rows as colours. In Part's row the blank scores are grey, 225,225,225, while
    // the N/A cell is white.
    const QStringList back{
        "255,0,0 255,0,0 255,0,0 0,128,255 0,255,0 255,0,0",
        "255,0,0 255,0,0 255,0,0 0,128,255 0,255,0 255,0,0",
        "0,192,0 255,0,0 255,128,0 0,128,255 0,255,0 255,128,0",
        "0,192,0 255,0,0 255,128,0 0,128,255 0,255,0 255,128,0",
        "0,192,0 0,192,0 0,192,0 0,128,255 0,255,0 0,192,0",
        "0,192,0 255,0,0 225,225,225 225,225,225 225,225,225 255,255,255",
        "225,225,225 225,225,225 225,225,225 225,225,225 225,225,225 255,255,255",
    };
    for (int r = 1; r <= 7; ++r) {
        QCOMPARE(row(grid, r), rows.at(r - 1));
        QCOMPARE(colours(grid, r), back.at(r - 1));
        // The Date column never gets a colour in these rows.
        QVERIFY(!grid->cellBackColor(r, 10).isValid());
    }
    // Only those with all five tests are counted.
    QCOMPARE(form->findChild<QLabel *>("Label1")->text(), QStringLiteral("Individuals who have completed their screening: "));
    // Seven people are listed, but Part and Zero have tests missing, which leaves 5.
    QCOMPARE(form->findChild<QLabel *>("Label5")->text(), QStringLiteral("5"));
    // The batch leaves the last person of the list scored: Zero, with no test.
    QCOMPARE(form->batch().lastPerson.Probability, QStringLiteral("N/A"));
    // Showing the list must not write to the database: the file is byte for byte as it was.
    QCOMPARE(fileHash(m_fx->database), before);

    // The headers sort the rows: by "Date", oldest first, no date first.
    grid->sortRows(10, Qt::AscendingOrder);
    // Four people have no date and fill rows 1 to 4. Zero, the last of them in the risk order,
    // stays last, so equal dates keep the order they had.
    QCOMPARE(grid->cellText(4, 2), QStringLiteral("Zero Fio"));
    QCOMPARE(grid->cellText(5, 2), QStringLiteral("Ward Alan"));
    // The column sorts as dates and not as text: 14/05/15 comes before 02/06/15, where a
    // comparison of the characters would put 02 first.
    QCOMPARE(grid->cellText(6, 2), QStringLiteral("Baker Sam"));
    QCOMPARE(grid->cellText(7, 2), QStringLiteral("Part Eddy"));
}

void TestScoresSummary::nobodyCompleteListsNobody()
{
    // Four tests of five are done, which is still not complete.
    addPerson("PAREDD001AAA", "Part", "Eddy", TestsDone{1, 1, 1, 1, 0}, moderateAnswers());
    addPerson("ZERFIO001AAA", "Zero", "Fio", TestsDone{}, {});
    ScoresSummaryScreen *form = openSummary();
    QVERIFY(form);
    auto *grid = form->findChild<SpreadsheetGrid *>("fpSpread1");
    // The rows are there but every cell in them is blank. As soon as one person is complete,
    // people with missing tests are listed as well, as the test above shows.
    QCOMPARE(grid->rowCount(), 2);
    for (int r = 1; r <= 2; ++r)
        QCOMPARE(row(grid, r), QStringLiteral("|||||||||"));
    QCOMPARE(form->findChild<QLabel *>("Label1")->text(), QStringLiteral("No scores available"));
    QCOMPARE(form->findChild<QLabel *>("Label5")->text(), QStringLiteral(".."));
    // Having no scores is a normal state, so it is told in the labels and not in a message.
    QVERIFY(m_fx->boxes().isEmpty());
}

void TestScoresSummary::unreadableBankIsReported()
{
    addPerson("FLYDIA001AAA", "Flyer", "Dia", AllDone, ableAnswers());
    // The person is complete, but without the reasoning items the answers cannot be scored.
    m_db.execute(QStringLiteral("DELETE FROM Reasoning_Items"));
    ScoresSummaryScreen *form = openSummary();
    QVERIFY(form);
    // The grid has the same two blank rows as in the test before, here with a single person
    // registered.
    QCOMPARE(form->findChild<SpreadsheetGrid *>("fpSpread1")->rowCount(), 2);
    QCOMPARE(form->findChild<SpreadsheetGrid *>("fpSpread1")->cellText(1, 1), QString());
    const auto boxes = m_fx->boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("Scores summary"));
    // Only the fixed opening is compared, and the whole text is printed if the check fails.
    QVERIFY2(boxes.first().text.startsWith(QStringLiteral("The scores could not be worked out:\n")),
             qPrintable(boxes.first().text));
}

void TestScoresSummary::printsTheSheetOrCancelsQuietly()
{
    addPerson("WARALA001AAA", "Ward", "Alan", AllDone, highAnswers());
    addPerson("FLYDIA001AAA", "Flyer", "Dia", AllDone, ableAnswers());
    QVERIFY(openSummary());

    // A cancelled dialog must count as shown and yet leave no message behind.
    PrintDialogs::cancelNext();
    AdminFixture::click("HotLabel2");
    QCOMPARE(PrintDialogs::shownCount(), 1);
    QVERIFY(m_fx->boxes().isEmpty());

    const QString pdf = m_fx->tmp.filePath(QStringLiteral("summary.pdf"));
    PrintDialogs::printToPdfNext(pdf);
    AdminFixture::click("HotLabel2");
    const auto boxes = m_fx->boxes();
    // One box in the whole test: the successful print made it and the cancelled one added none.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("Printed"));
    QCOMPARE(boxes.first().text, QStringLiteral("Scores summary chart has been sent to your printer"));
    QCOMPARE(boxes.first().icon, PromptIcon::Information);

    QProcess p;
    // Without a mode the tool uses its default layout. The simplified() below turns line breaks
    // and column gaps into single spaces, so the key can be matched as one sentence.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const char *expected :
         {"Northfield College", "KIVO Vavu Dyslexia Screening - Raw scores for all students with dyslexia risk estimate",
          "WARALA001AAA", "Ward Alan", "a... High", "d... Low", "Page 1", "Printed:",
          "Key: WR - Word Recognition WC - Word Construction Mem - Working Memory NVR - Non-verbal Reasoning Test"})
        QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
    // Ward, the higher figure, prints above Flyer.
    QVERIFY(text.indexOf(QStringLiteral("Ward Alan")) < text.indexOf(QStringLiteral("Flyer Dia")));
}

void TestScoresSummary::hintsAndLeaving()
{
    addPerson("FLYDIA001AAA", "Flyer", "Dia", AllDone, ableAnswers());
    ScoresSummaryScreen *form = openSummary();
    QVERIFY(form);
    // Each pair is a label and the sentence that Label9 must show while the mouse is over it.
    const QList<QPair<const char *, QString>> hints{
        {"HotLabel1", "Return to the Main Menu."},
        {"HotLabel2", "Print out the spreadsheet. Please first sort the scores by whichever criterion you prefer."},
        {"HotLabel3", "To sort by 'Risk', 'Date' or other criteria click on the appropriate grey column header.\n"
                      "Note that only individuals who have completed their assessments are represented in the scores "
                      "table."},
    };
    for (const auto &[name, sentence] : hints) {
        AdminFixture::hover(name);
        QCOMPARE(form->findChild<QLabel *>("Label9")->text(), sentence);
    }
    // "Help" does nothing when clicked.
    AdminFixture::click("HotLabel3");
    QCOMPARE(Navigation::currentName(), QStringLiteral("Form36"));
    QVERIFY(m_fx->boxes().isEmpty());

    // Escape on the grid leaves for the menu, as "Menu" does.
    QTest::keyClick(form->findChild<SpreadsheetGrid *>("fpSpread1"), Qt::Key_Escape);
    AdminFixture::settle();
    QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));

    // The menu is current now, so the screen is opened again to try the second way out.
    QVERIFY(openSummary());
    AdminFixture::click("HotLabel1");
    QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
}

// A long name is shown and printed whole; equal risks keep the names' order, with Çelik among
// the C's as the name column's own sort has it.
void TestScoresSummary::longNamesWholeAndNamesBeyondZInOrder()
{
    // All four have the same answers, so their figures are equal and only the names decide the
    // order. They are registered out of order on purpose.
    addPerson("ZELTOM001AAA", "Zeller", "Tom", AllDone, moderateAnswers());
    addPerson("CELAYS001AAA", QStringLiteral("Çelik"), "Ayla", AllDone, moderateAnswers());
    addPerson("CARANN001AAA", "Carter-Jones", "Ann - Marie", AllDone, moderateAnswers());
    addPerson("DAVSUE001AAA", "davies", "Sue", AllDone, moderateAnswers());
    ScoresSummaryScreen *form = openSummary();
    QVERIFY(form);
    auto *grid = form->findChild<SpreadsheetGrid *>("fpSpread1");
    // By character code Çelik and the lower-case davies would both come after Zeller. The expected
    // order ignores case and treats Ç as a C.
    const QStringList byRisk{"Carter-Jones Ann - Marie", QStringLiteral("Çelik Ayla"), "davies Sue", "Zeller Tom"};
    QStringList names;
    for (int r = 1; r <= grid->rowCount(); ++r)
        names << grid->cellText(r, 2);
    QCOMPARE(names, byRisk);
    // Sorting on the name column must give the same order as the risk list gave.
    grid->sortRows(2, Qt::AscendingOrder);
    names.clear();
    for (int r = 1; r <= grid->rowCount(); ++r)
        names << grid->cellText(r, 2);
    QCOMPARE(names, byRisk);

    // cellText counts columns from 1 while columnWidth counts from 0, so the name is column 2
    // there and column 1 here. The 8 pixels leave room around the text.
    const int needed = grid->fontMetrics().horizontalAdvance(QStringLiteral("Carter-Jones Ann - Marie"));
    QVERIFY2(grid->columnWidth(1) >= needed + 8, qPrintable(QStringLiteral("%1 < %2").arg(grid->columnWidth(1)).arg(needed)));

    const QString text = printedSheet();
    QVERIFY2(text.contains(QStringLiteral("Carter-Jones Ann - Marie")), qPrintable(text));
}

// The name column takes the room the other columns leave, so the grid needs no sideways scroll
// bar and the Date column stands clear of the vertical one; the printout shows every name whole, on
// more lines of its row where the page is too narrow for it.
void TestScoresSummary::gridFitsItsFrameAndPrintsNamesWhole()
{
    const QString longName = QStringLiteral("Featherstonehaugh-Wolstenholme Mary-Catherine Josephine");
    {
        // All 40 people go in under one transaction. It has to be committed before the screen
        // opens, or the screen would not find them.
        Transaction t(m_db);
        addPerson("FEAMAR001AAA", "Featherstonehaugh-Wolstenholme", "Mary-Catherine Josephine", AllDone,
                  highAnswers());
        // Together with the long name these make 40 rows, enough to need the vertical scroll bar.
        // The number is padded to three digits, so 7 gives PERSON007AAA. Their low risk keeps the
        // long name in row 1.
        for (int i = 1; i <= 39; ++i)
            addPerson(QStringLiteral("PERSON%1AAA").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Person"),
                      QStringLiteral("No %1").arg(i), AllDone, ableAnswers());
        t.commit();
    }
    ScoresSummaryScreen *form = openSummary();
    QVERIFY(form);
    // Widths and scroll bars are only meaningful once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *grid = form->findChild<SpreadsheetGrid *>("fpSpread1");
    QCOMPARE(grid->cellText(1, 2), longName);
    // The scroll bar may appear a little after the window does, so this check is repeated until it
    // holds or times out.
    QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    // Index 9 is the Date column, counted from 0. Its right edge must lie inside the viewport,
    // which leaves out the vertical scroll bar.
    const int dateRight = grid->columnViewportPosition(9) + grid->columnWidth(9);
    QVERIFY2(dateRight <= grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(dateRight).arg(grid->viewport()->width())));
    QVERIFY(dateRight >= grid->viewport()->width() - 1); // the names have all the room there is

    // The cells in the order they were drawn: the name's lines follow one another in its row.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // In the page layout the lines of a wrapped name would be mixed with the other cells of the
    // row. In drawing order they stay together.
    const QString text = printedSheet(QStringLiteral("-raw"));
    // With all white space removed, line breaks inside the name no longer matter. The code, the
    // whole name and the next cell must then follow one another directly.
    QVERIFY2(QString(text).remove(blanks).contains(QStringLiteral("FEAMAR001AAA") + QString(longName).remove(blanks)
                                                    + QStringLiteral("01/02/90")),
             qPrintable(text));
}

// The class is declared in a .cpp file, so the moc output has to be included below for its slots
// to be found.
QTEST_MAIN(TestScoresSummary)
#include "tst_scoressummary.moc"
