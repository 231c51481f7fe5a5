// The results page: the person list and its order, what a person's scores look like on the page,
// stepping with "<" and ">", the hints, the report's fields, and the comment editor with what it
// stores.
#include "AdminFixture.h"
#include "PdfReadBack.h"
#include "ScoringFixture.h"

#include "admin/reports/CommentEditor.h"
#include "admin/reports/IndividualReportLink.h"
#include "admin/reports/IndividualReportOpener.h"
#include "admin/reports/ResultsScreen.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/PrintDialogs.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FaultInjection.h"

#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

using namespace kivo;
namespace fx = scoringfixture;

// Checks the results page, the comment editor and the printed report against a database filled
// with answers whose scores are known beforehand. Each test gets a new fixture and database from
// init(), adds its persons through its own connection, and then opens the page, which reads them
// through the connection string. Selections, steps and clicks drive the page; its labels, its
// pixels and the stored rows are then compared. Dialogs block the click that opens them, so their
// steps must be queued with onNextDialog() before the click. The declaration below lets a set of
// stored answers be a column in a data-driven test.
Q_DECLARE_METATYPE(scoringfixture::StoredAnswers)

namespace {

// One flag for each test, set when the person has taken it. The third stands for word recognition
// and the last for memory.
const TestsDone AllDone{1, 1, 1, 1, 1};

// Fills the verbal part of a set of answers and leaves the other parts as they came in. Items
// count from 1: up to right the choice equals the request, from there up to presented it is
// "wrong", and the rest hold "---" in both lists. With 20 and 30, items 1 to 20 are right, 21 to
// 30 wrong, and those from 31 on were not presented.
fx::StoredAnswers verbalAnswers(fx::StoredAnswers a, int right, int presented)
{
    VerbalAnswers requested;
    VerbalAnswers chosen;
    for (int n = 1; n <= VerbalItemCount; ++n) {
        // The number makes each requested word different, so an answer can match only its own
        // item.
        requested[n] = n <= presented ? QStringLiteral("link%1").arg(n) : QStringLiteral("---");
        chosen[n] = n <= right ? requested[n] : n <= presented ? QStringLiteral("wrong") : QStringLiteral("---");
    }
    a.requested = requested;
    a.chosen = chosen;
    return a;
}

// WR 2, WC 8, Mem 5; non-verbal 4, verbal 3: "Moderate".
fx::StoredAnswers moderateAnswers()
{
    fx::StoredAnswers a;
    a.reasoning = fx::reasoningPassedUpTo(38);
    // All 60 presented items are right, and the items after them were not presented.
    a = verbalAnswers(a, 60, 60);
    a.recognition = fx::wordMarks({12, 0, 0, 8});
    a.construction = fx::wordMarks({4, 12, 12, 12});
    a.spanRequested = fx::spanItems();
    a.spanChosen = fx::spanAnswers(6);
    return a;
}

// Ratings 9, 9, 9; non-verbal 3, verbal 1: "High".
fx::StoredAnswers highAnswers()
{
    fx::StoredAnswers a;
    a.reasoning = fx::reasoningPassedUpTo(30);
    // 20 right out of 30 presented, so ten wrong answers are stored as well.
    a = verbalAnswers(a, 20, 30);
    a.recognition = fx::wordMarks({3, 0, 0, 0});
    a.construction = fx::wordMarks({0, 0, 0, 0});
    a.spanRequested = fx::spanItems();
    a.spanChosen = fx::spanAnswers(2);
    return a;
}

// Ratings 1, 1, 1; both categories 5: "Low".
fx::StoredAnswers lowAnswers()
{
    fx::StoredAnswers a;
    a.reasoning = fx::reasoningPassedUpTo(56);
    a = verbalAnswers(a, 102, 102);
    a.recognition = a.construction = fx::wordMarks({12, 0, 0, 12});
    // The chosen spans equal the requested ones, so no memory answer is wrong.
    a.spanRequested = a.spanChosen = fx::spanItems();
    return a;
}

// Non-verbal 1 (every item failed, the first three easy in this database), verbal 1: no rule.
fx::StoredAnswers undeterminedAnswers()
{
    // Only the reasoning answers differ from the "High" person. The ratings stay 9, 9, 9 and
    // verbal stays 1, so the non-verbal category alone turns the outcome into "Not determined".
    // This needs the easy items that init() sets up.
    fx::StoredAnswers a = highAnswers();
    a.reasoning = fx::reasoningPassedUpTo(5);
    return a;
}

// Word Construction 5, Word Recognition 1, memory 5; non-verbal 4, verbal 3.
fx::StoredAnswers borderlineAnswers()
{
    // Memory and both reasoning categories stay as in the "Moderate" person; only the two word
    // tests are replaced, which moves Word Construction from 8 to 5 and Word Recognition from 2 to
    // 1.
    fx::StoredAnswers a = moderateAnswers();
    a.recognition = fx::wordMarks({12, 0, 0, 12});
    a.construction = fx::wordMarks({8, 8, 0, 0});
    return a;
}

// The closing sentence that several expected interpretations share. It is joined on directly, so
// the text before it must end with a blank.
const QString FA = QStringLiteral("For assistance in interpreting and acting on these findings please consult the "
                                  "Administrator's Manual.");

// Draws the widget into an image instead of reading the screen, so other windows lying over it do
// not change the colour. The point is relative to the widget.
QColor pixel(QWidget *w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

// The middle of a bar or square lies clear of its border, so this gives the fill colour.
QColor centreColour(QWidget *w)
{
    return pixel(w, QPoint(w->width() / 2, w->height() / 2));
}

// Runs `step` on the modal dialog that the click opens, once it shows.
void onNextDialog(std::function<void(QDialog *)> step)
{
    // The timer fires as soon as an event loop runs, which is the dialog's own loop once the click
    // has opened it. Queue this before the click: afterwards the click would already be waiting
    // for a dialog that nobody closes. Steps may capture locals of the test by reference, since
    // the click returns only after the dialog has closed.
    QTimer::singleShot(0, qApp, [step] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A failure here leaves only this lambda. It is recorded, and the test itself goes on.
        QVERIFY(dialog);
        step(dialog);
    });
}

// Clicks a label inside a given dialog, where the fixture's click() is used for labels on the
// current page. The mouse event goes to the caption inside the label, the widget that a user would
// really hit.
void clickIn(QWidget *parent, const char *name)
{
    auto *h = parent->findChild<HotLabel *>(QString::fromLatin1(name));
    // Stops before the null label is used, and names the missing one in the message.
    QVERIFY2(h, name);
    QTest::mouseClick(h->findChild<QWidget *>(QStringLiteral("lblCaption")), Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

class TestResults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensFromMenuAndListsInNameOrder();
    void personOnThePage_data();
    void personOnThePage();
    void stepsStopAtTheEnds();
    void onePersonAndNobody();
    void hintsAndMenu();
    void reportGetsWhatThePageShows();
    void commentStoredOnlyWhenChanged();
    void commentEditorUndoClearAndOnlyOkCloses();
    void commentLimitTypedAndPasted();
    void commentWriteFailureIsToldAndRetried();
    void unreadableResultsShowNoScores();
    void viewingDisablesAddComment();
    void pageAndReportOfEachOutcome_data();
    void pageAndReportOfEachOutcome();

private:
    void addPerson(const QString &code, const QString &surname, const QString &forename, const TestsDone &done,
                   const fx::StoredAnswers &answers, const QVariant &reasoningDate = QVariant());
    void addFivePersons();
    ResultsScreen *openPage();
    ResultsScreen *showPerson(const QString &listText);
    QString storedComment(const QString &code);

    // Made new for each test; it supplies the database path, the temporary folder and the list of
    // message boxes shown so far.
    std::unique_ptr<AdminFixture> m_fx;
    // The test's own connection, used to prepare rows and to read back what the page has stored.
    // The page does not use it.
    Connection m_db;
};

// The order matters: the fixture comes first because it names the database, and the database must
// exist before the connection string points the page at it.
void TestResults::init()
{
    m_fx = std::make_unique<AdminFixture>();
    fx::createDatabase(m_db, m_fx->database);
    // The first three matrix items are easy here, so failing every item gives non-verbal 1.
    m_db.execute(QStringLiteral("UPDATE Reasoning_Items SET P_Value = 0.95 WHERE rowid IN (7, 8, 9)"));
    adminState().dataConnectionString = kivo::connectionStringFor(m_fx->database);
    // Starts without a report opener, so "Print preview" shows a notice until a test installs an
    // opener of its own.
    setIndividualReportOpener({});
}

// Undoes what a test may have left behind, also after a failed check. An armed failure is cleared
// first so that no later statement trips over it, and the connection is closed before the fixture
// goes away.
void TestResults::cleanup()
{
    faults::clear();
    setIndividualReportOpener({});
    m_db.close();
    m_fx.reset();
}

// The scoring fixture inserts the person with answers; the forename and the reasoning date are
// then set by a second statement. Without a date argument the column becomes NULL, which is how an
// untested person is stored.
void TestResults::addPerson(const QString &code, const QString &surname, const QString &forename,
                            const TestsDone &done, const fx::StoredAnswers &answers, const QVariant &reasoningDate)
{
    fx::addPerson(m_db, code, surname, done, answers);
    m_db.execute(QStringLiteral("UPDATE People SET Forename = ?f, Reasoning_Date = ?d WHERE StudentCode = ?c"),
                 {{QStringLiteral("f"), forename}, {QStringLiteral("d"), reasoningDate}, {QStringLiteral("c"), code}});
}

// Entered out of order, with letters of both cases.
void TestResults::addFivePersons()
{
    // The five persons are written together, and the commit comes before the page reads them over
    // another connection.
    Transaction t(m_db);
    addPerson("BAKSAM001AAA", "Baker", "Sam", AllDone, highAnswers(), "2015-05-14");
    addPerson("YOUUNA001AAA", "Young", "Una", AllDone, undeterminedAnswers(), "2015-05-14");
    // A lower-case surname, entered third, that must still come first. An order by character code
    // would put "adams" after "Young".
    addPerson("ADAZOE001AAA", "adams", "Zoe", AllDone, moderateAnswers(), "2015-05-14");
    // Took no test: no answers and no date, for the "N/A" cases.
    addPerson("MILNIA001AAA", "Mills", "Nia", TestsDone{}, {});
    addPerson("BAKANN001AAA", "Baker", "ann", AllDone, lowAnswers(), "2014-11-30");
    t.commit();
}

// Opens the page and fires its timer by hand, so the list is filled on return without the wait of
// a second. Opening again reads the list anew, which picks up persons added in between. Returns
// null when another page is showing.
ResultsScreen *TestResults::openPage()
{
    Navigation::show(QStringLiteral("Form5"));
    AdminFixture::settle();
    auto *page = qobject_cast<ResultsScreen *>(Navigation::current());
    if (page)
        page->Timer1_Timer();
    return page;
}

// Picks a person by the text in the list, surname first. An unknown text gives index -1, which
// clears the selection, and the null result makes the caller's check fail.
ResultsScreen *TestResults::showPerson(const QString &listText)
{
    ResultsScreen *page = openPage();
    auto *combo = AdminFixture::screenChild<QComboBox>("Combo1");
    const int k = combo->findText(listText);
    combo->setCurrentIndex(k);
    return k >= 0 ? page : nullptr;
}

// Reads the column directly, past the page. NULL comes back as "<null>", because toString() would
// give an empty text for it and a comment never written would look like one that was cleared.
QString TestResults::storedComment(const QString &code)
{
    const QVariant v = m_db.scalar(QStringLiteral("SELECT Comment FROM People WHERE StudentCode = ?c"),
                                   {{QStringLiteral("c"), code}});
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// The one test that lets the page's timer run by itself; the others go through openPage().
void TestResults::opensFromMenuAndListsInNameOrder()
{
    addFivePersons();
    // Sorted by character code, "Ç" would come after "Young"; the expected place is between
    // "Baker" and "Mills".
    addPerson("CELEMR001AAA", QStringLiteral("Çelik"), "Emre", TestsDone{}, {});
    QVERIFY(m_fx->start());
    AdminFixture::click("HotLabel1"); // the menu's Reports
    QCOMPARE(Navigation::currentName(), QStringLiteral("Form5"));
    auto *combo = AdminFixture::screenChild<QComboBox>("Combo1");
    QCOMPARE(combo->count(), 0); // the list comes a second later
    // Allows three seconds for the one-second timer, so a slow machine does not fail the test.
    QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 6, 3000);
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    QCOMPARE(names, QStringList({"adams Zoe", "Baker ann", "Baker Sam", "Çelik Emre", "Mills Nia", "Young Una"}));
    QCOMPARE(combo->currentIndex(), 0);
    // The list's own look: regular Verdana 9.75 on light cyan &H00FFFFC0, beside the name.
    const QFont expected = windowsFont(QStringLiteral("Verdana"), 9.75);
    QCOMPARE(combo->font().family(), expected.family());
    QCOMPARE(combo->font().pointSizeF(), expected.pointSizeF());
    QVERIFY(!combo->font().bold());
    // Two thirds across lies to the right of the short name, so the pixel is background and not a
    // letter. The colour value stores blue, green, red from the top: FF, FF, C0 gives red 192,
    // green 255, blue 255.
    QCOMPARE(pixel(combo, QPoint(combo->width() * 2 / 3, combo->height() / 2)), QColor(192, 255, 255));
    QCOMPARE(AdminFixture::screenChild<QLabel>("Label1")->text(), QStringLiteral("adams Zoe"));
    QCOMPARE(AdminFixture::screenChild<QLabel>("Label8")->text(), QStringLiteral("ADAZOE001AAA"));
}

void TestResults::personOnThePage_data()
{
    QTest::addColumn<QString>("person");
    // Word Recognition, Word Construction, Memory, in that order. A bar is 44 pixels wide for each
    // rating point, so ratings 2, 8 and 5 give 88, 352 and 220, and the top value here, 9, gives
    // 396.
    QTest::addColumn<QList<int>>("barWidths");
    QTest::addColumn<QList<QColor>>("barColours");
    QTest::addColumn<QString>("nonVerbal"); // squares from level 1 up: B blue, G green, W white; then the labels shown
    QTest::addColumn<QString>("verbal");
    QTest::addColumn<QString>("probability");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");
    const QColor green(0, 255, 0), orange(255, 128, 0), red(255, 0, 0), white(255, 255, 255), blue(0, 0, 255);
    // Without a category all five labels are shown, where a person with one sees only the label of
    // that level.
    const QString all = QStringLiteral("Low|Below average|Average|Above average|High");
    QTest::newRow("WR 2, WC 8, Mem 5, non-verbal 4: Moderate")
        << "adams Zoe" << QList<int>{88, 352, 220} << QList<QColor>{green, red, orange}
        << "BBBBW Above average" << "GGGWW Average" << "Moderate" << QColor(0, 0, 0) << orange;
    QTest::newRow("ratings 9, non-verbal 3, verbal 1: High")
        << "Baker Sam" << QList<int>{396, 396, 396} << QList<QColor>{red, red, red} << "BBBWW Average"
        << "GWWWW Low" << "High" << white << red;
    QTest::newRow("ratings 1, categories 5: Low")
        << "Baker ann" << QList<int>{44, 44, 44} << QList<QColor>{green, green, green} << "BBBBB High"
        << "GGGGG High" << "Low" << blue << white;
    QTest::newRow("categories 1 and 1: no rule") << "Young Una" << QList<int>{396, 396, 396}
                                                 << QList<QColor>{red, red, red} << "BWWWW Low" << "GWWWW Low"
                                                 << "Not determined" << blue << white;
    // The colour list is empty because bars of width 0 have no colour to compare.
    QTest::newRow("no test: N/A") << "Mills Nia" << QList<int>{0, 0, 0} << QList<QColor>{} << "WWWWW " + all
                                  << "WWWWW " + all << "N/A" << blue << white;
}

void TestResults::personOnThePage()
{
    QFETCH(QString, person);
    QFETCH(QList<int>, barWidths);
    QFETCH(QList<QColor>, barColours);
    QFETCH(QString, nonVerbal);
    QFETCH(QString, verbal);
    QFETCH(QString, probability);
    QFETCH(QColor, fore);
    QFETCH(QColor, back);
    addFivePersons();
    // Shown after a person of other colours, so nothing carries over.
    ResultsScreen *page = showPerson(QStringLiteral("Baker Sam"));
    QVERIFY(page);
    // This opens the page a second time, so the pointer is taken again from Navigation afterwards.
    QVERIFY(showPerson(person));
    page = qobject_cast<ResultsScreen *>(Navigation::current());

    for (int i = 0; i < 3; ++i) {
        auto *bar = AdminFixture::screenChild<QFrame>(qPrintable(QStringLiteral("Shape4_%1").arg(i)));
        QCOMPARE(bar->width(), barWidths[i]);
        // An empty bar has no centre pixel, and for the untested person reading barColours[i]
        // would run past the end of the list.
        if (barWidths[i] > 0)
            QCOMPARE(centreColour(bar), barColours[i]);
    }
    // Turns one reasoning chart into a text that the data table can hold: a letter for each of the
    // five squares, then the visible labels. Four blue squares, one white and a single label give
    // "BBBBW Above average". The label names must be passed from the lowest level to the highest,
    // since they are joined in that order.
    const auto chart = [](const char *squares, const QStringList &labelNames) {
        QString text;
        for (int k = 0; k < 5; ++k) {
            const QColor c = centreColour(AdminFixture::screenChild<QFrame>(qPrintable(QStringLiteral("%1_%2").arg(squares).arg(k))));
            // The green of the squares is (0, 192, 0), not the (0, 255, 0) of the bars. Any other
            // colour becomes '?', so a wrong fill shows up in the failure message.
            text += c == QColor(0, 0, 255) ? 'B' : c == QColor(0, 192, 0) ? 'G' : c == QColor(Qt::white) ? 'W' : '?';
        }
        QStringList shown;
        for (const QString &name : labelNames) {
            auto *l = AdminFixture::screenChild<QLabel>(qPrintable(name));
            // Asks whether the label itself is hidden, whatever the state of the window around it.
            if (l->isVisibleTo(l->parentWidget()))
                shown << l->text();
        }
        return text + ' ' + shown.join('|');
    };
    QCOMPARE(chart("Shape3", {"Label21", "Label20", "Label19", "Label17", "Label16"}), nonVerbal);
    QCOMPARE(chart("Shape5", {"Label11", "Label12", "Label13", "Label23", "Label24"}), verbal);

    auto *label2 = AdminFixture::screenChild<QLabel>("Label2");
    QVERIFY(label2->isVisibleTo(label2->parentWidget()));
    QCOMPARE(label2->text(), probability);
    QCOMPARE(label2->palette().color(QPalette::WindowText), fore);
    // A point in the corner, away from the letters, so it shows the background.
    QCOMPARE(pixel(label2, QPoint(1, 1)), back);
    QCOMPARE(AdminFixture::screenChild<QLabel>("Label22")->text(), QStringLiteral("Probability of dyslexia:"));
    // Ties the drawn width to the score the page holds, so the two cannot drift apart unnoticed.
    QCOMPARE(page->scores().RecognitionRating * 44, barWidths[0]);
}

// With five persons the positions run from 0 to 4. Stepping past either end keeps the person shown
// and does not wrap round.
void TestResults::stepsStopAtTheEnds()
{
    addFivePersons();
    ResultsScreen *page = openPage();
    auto *back = AdminFixture::screenChild<QPushButton>("Command3");
    auto *forward = AdminFixture::screenChild<QPushButton>("Command4");
    auto *name = AdminFixture::screenChild<QLabel>("Label1");
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(page->currentPosition(), 0);
    QCOMPARE(name->text(), QStringLiteral("adams Zoe"));
    QStringList seen;
    // Six clicks from position 0: four reach the last person and two more stay there, hence "Young
    // Una" three times.
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(forward, Qt::LeftButton);
        seen << name->text();
    }
    QCOMPARE(seen, QStringList({"Baker ann", "Baker Sam", "Mills Nia", "Young Una", "Young Una", "Young Una"}));
    QCOMPARE(page->currentPosition(), 4);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("Mills Nia"));
    // The list follows the step buttons; "Mills Nia" is the fourth entry, index 3.
    QCOMPARE(AdminFixture::screenChild<QComboBox>("Combo1")->currentIndex(), 3);
}

// The two smallest lists. With nobody the position is -1 and both steps leave it there; with one
// person both steps leave it at 0.
void TestResults::onePersonAndNobody()
{
    ResultsScreen *page = openPage();
    auto *combo = AdminFixture::screenChild<QComboBox>("Combo1");
    QCOMPARE(combo->count(), 0);
    QCOMPARE(page->currentPosition(), -1);
    QTest::mouseClick(AdminFixture::screenChild<QPushButton>("Command3"), Qt::LeftButton);
    QTest::mouseClick(AdminFixture::screenChild<QPushButton>("Command4"), Qt::LeftButton);
    QCOMPARE(page->currentPosition(), -1);
    QVERIFY(!AdminFixture::screenChild<HotLabel>("HotLabel2")->isEnabled());
    QVERIFY(!AdminFixture::screenChild<HotLabel>("HotLabel3")->isEnabled());
    QVERIFY(!AdminFixture::screenChild<QLabel>("Label2")->isVisibleTo(page));
    QCOMPARE(AdminFixture::screenChild<QLabel>("Label1")->text(), QString());
    // An enabled label would bring up the notice here, as no report opener is set. No box
    // therefore means that the click had no effect.
    AdminFixture::click("HotLabel2");
    QVERIFY(m_fx->boxes().isEmpty());

    addPerson("MILNIA001AAA", "Mills", "Nia", TestsDone{}, {});
    page = openPage();
    combo = AdminFixture::screenChild<QComboBox>("Combo1");
    QCOMPARE(combo->count(), 1);
    for (const char *step : {"Command3", "Command4"}) {
        QTest::mouseClick(AdminFixture::screenChild<QPushButton>(step), Qt::LeftButton);
        QCOMPARE(page->currentPosition(), 0);
    }
    // Nobody took a test: no age, no test date, and only the partly-tested sentence.
    QCOMPARE(AdminFixture::screenChild<QLabel>("Label4")->text(), QStringLiteral("n/a"));
    QCOMPARE(AdminFixture::screenChild<QLabel>("lblTestDate")->text(), QString());
    // Collects all four interpretation lines, so a sentence in the wrong place fails as well as a
    // wrong sentence.
    QStringList lines;
    for (int i = 0; i < 4; ++i)
        lines << AdminFixture::screenChild<QLabel>(qPrintable(QStringLiteral("Label3_%1").arg(i)))->text();
    QCOMPARE(lines, QStringList({QString(),
                                 "For KIVO Vavu to generate an automatic interpretation of these results it is "
                                 "necessary to complete all the tests. For further information consult the "
                                 "Administrator's Manual.",
                                 QString(), QString()}));
    QVERIFY(AdminFixture::screenChild<HotLabel>("HotLabel2")->isEnabled());
    QVERIFY(AdminFixture::screenChild<HotLabel>("HotLabel3")->isEnabled());
}

void TestResults::hintsAndMenu()
{
    addFivePersons();
    openPage();
    auto *hint = AdminFixture::screenChild<QLabel>("Label9");
    const QList<QPair<const char *, QString>> hints = {
        {"HotLabel1", "Return to the Main Menu."},
        {"HotLabel2", "Go to the Print Preview page to view this individual's report"},
        {"HotLabel3", "Add some comments for this particular individual which will appear on the report page (optional)"}};
    // Each hover must replace the hint left by the one before.
    for (const auto &[name, text] : hints) {
        AdminFixture::hover(name);
        QCOMPARE(hint->text(), text);
    }
    AdminFixture::click("HotLabel1");
    QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
}

// Compares the fields handed to the report with what the page shows. The opener here only records
// its arguments, so no dialog opens and the click returns at once.
void TestResults::reportGetsWhatThePageShows()
{
    addFivePersons();
    m_db.execute(QStringLiteral("UPDATE People SET Comment = 'Reads slowly.' WHERE StudentCode = 'ADAZOE001AAA'"));
    ResultsScreen *page = openPage();

    // Without the report page a notice stands in, and the results page stays.
    AdminFixture::click("HotLabel2");
    QCOMPARE(m_fx->boxes().size(), 1);
    QCOMPARE(m_fx->boxes()[0].title, QStringLiteral("KIVO Vavu Report Print Preview"));
    QCOMPARE(Navigation::current(), page);

    QList<ResultsPageFields> opened;
    QWidget *openedOver = nullptr;
    setIndividualReportOpener([&](QWidget *over, const ResultsPageFields &f) {
        openedOver = over;
        opened << f;
    });
    AdminFixture::click("HotLabel2");
    QCOMPARE(opened.size(), 1);
    QCOMPARE(openedOver, page);
    const ResultsPageFields &f = opened[0];
    // The report puts the forename first, while the list and the page put the surname first.
    QCOMPARE(f.reportName, QStringLiteral("Zoe adams"));
    QCOMPARE(f.dateOfBirth, QStringLiteral("01/02/90"));
    // The age at the test, not today's: from 1 February 1990 to 14 May 2015 is 25 years and 3
    // months. The blanks that pad the numbers are part of the text.
    QCOMPARE(f.ageText, QStringLiteral(" 25 y  3 m"));
    QCOMPARE(f.testDate, QStringLiteral("14/05/2015"));
    QCOMPARE(f.userId, QStringLiteral("ADAZOE001AAA"));
    QCOMPARE(f.commentText, QStringLiteral("Reads slowly."));
    QCOMPARE(f.scores.MemoryRating, 5);
    QCOMPARE(f.scores.MemoryColour, QStringLiteral("orange"));
    QCOMPARE(f.scores.Probability, QStringLiteral("Moderate"));
    // Builds the expected notes from the labels: lines without text are skipped, and each
    // remaining line ends with a carriage return, the last one too.
    QString notes;
    for (int i = 0; i < 4; ++i) {
        const QString shown = AdminFixture::screenChild<QLabel>(qPrintable(QStringLiteral("Label3_%1").arg(i)))->text();
        QCOMPARE(f.lines[i], shown);
        if (!shown.isEmpty())
            notes += shown + '\r';
    }
    // Without this, four empty lines on both sides would pass the comparisons above.
    QVERIFY(!f.lines[0].isEmpty());
    QCOMPARE(f.notes, notes);
}

void TestResults::commentStoredOnlyWhenChanged()
{
    addFivePersons();
    m_db.execute(QStringLiteral("UPDATE People SET Comment = 'First note' WHERE StudentCode = 'ADAZOE001AAA'"));
    ResultsScreen *page = openPage();

    // "OK" without a change: no write at all (an armed write failure stays unused).
    faults::failDataStatement(1);
    QString shown;
    onNextDialog([&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Administrator's Optional Comment Field"));
        shown = d->findChild<QPlainTextEdit *>("Text1")->toPlainText();
        clickIn(d, "HotLabel1");
    });
    AdminFixture::click("HotLabel3");
    QCOMPARE(shown, QStringLiteral("First note"));
    // An attempted write would have met the armed failure and shown an error box.
    QVERIFY(m_fx->boxes().isEmpty());
    QCOMPARE(storedComment("ADAZOE001AAA"), QStringLiteral("First note"));
    faults::clear();

    // A changed text is stored for the person shown, and kept on the page.
    onNextDialog([](QDialog *d) {
        auto *text = d->findChild<QPlainTextEdit *>("Text1");
        // Typing goes in at the cursor, so it must stand at the end for the new words to follow
        // the old ones.
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, " - second line");
        clickIn(d, "HotLabel1");
    });
    AdminFixture::click("HotLabel3");
    QCOMPARE(storedComment("ADAZOE001AAA"), QStringLiteral("First note - second line"));
    QCOMPARE(page->commentState().CommentText, QStringLiteral("First note - second line"));

    // "Clear" then "OK" stores the empty text.
    onNextDialog([](QDialog *d) {
        clickIn(d, "HotLabel3");
        clickIn(d, "HotLabel1");
    });
    AdminFixture::click("HotLabel3");
    // An empty text and not NULL: storedComment() would return "<null>" for that.
    QCOMPARE(storedComment("ADAZOE001AAA"), QString());

    // The next person's own comment (none) is read when shown.
    QTest::mouseClick(AdminFixture::screenChild<QPushButton>("Command4"), Qt::LeftButton);
    QCOMPARE(page->commentState().CommentText, QString());
    // Stepping to a person only reads the comment. A write of the empty text would have replaced
    // the NULL.
    QCOMPARE(storedComment("BAKANN001AAA"), QStringLiteral("<null>"));
    QVERIFY(m_fx->boxes().isEmpty());
}

// Works on the editor alone, without page or database. The editor shares the state object with its
// caller, so the checks on state show when it is written: the flag is reset on opening, and the
// text is handed over only by "OK".
void TestResults::commentEditorUndoClearAndOnlyOkCloses()
{
    CommentState state{QStringLiteral("Stored words"), true};
    CommentEditor editor(state);
    // Was true before the editor was made, so a mark left by an earlier edit does not count as a
    // new change.
    QCOMPARE(state.CommentChanged, false);
    editor.show();
    LimitedTextBox *text = editor.text1();
    QCOMPARE(text->toPlainText(), QStringLiteral("Stored words"));
    clickIn(&editor, "HotLabel3"); // Clear
    QCOMPARE(text->toPlainText(), QString());
    clickIn(&editor, "HotLabel2"); // Undo
    QCOMPARE(text->toPlainText(), QStringLiteral("Stored words"));
    QTest::keyClicks(text, "typed ");
    QVERIFY(text->toPlainText() != QStringLiteral("Stored words"));
    // One "Undo" takes back all six typed characters, as it returns to the text the editor opened
    // with and not to the last step.
    clickIn(&editor, "HotLabel2");
    QCOMPARE(text->toPlainText(), QStringLiteral("Stored words"));

    QTest::keyClick(&editor, Qt::Key_Escape);
    QVERIFY(editor.isVisible());
    // Closing the window is refused just as Escape is; "OK" is the way out.
    editor.close();
    QVERIFY(editor.isVisible());
    // Up to here the text was cleared, restored and typed over, and none of that reached the
    // state.
    QCOMPARE(state.CommentText, QStringLiteral("Stored words"));
    clickIn(&editor, "HotLabel3");
    clickIn(&editor, "HotLabel1"); // OK
    QVERIFY(!editor.isVisible());
    QCOMPARE(state.CommentText, QString());
    QCOMPARE(state.CommentChanged, true);
}

// The limit is 2000 characters, whether typed or pasted. What does not fit is dropped, and text
// already there is not pushed out.
void TestResults::commentLimitTypedAndPasted()
{
    CommentState state{QString(1998, QLatin1Char('a')), false};
    CommentEditor editor(state);
    editor.show();
    LimitedTextBox *text = editor.text1();
    text->moveCursor(QTextCursor::End);
    // Two places are left after 1998 characters: "b" and "c" go in, "d" is dropped, and the text
    // ends in "abc".
    QTest::keyClicks(text, "bcd");
    QCOMPARE(text->toPlainText().size(), 2000);
    QVERIFY(text->toPlainText().endsWith(QStringLiteral("abc")));

    QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
    // The box is full, so nothing of the paste goes in.
    text->paste();
    QCOMPARE(text->toPlainText().size(), 2000);
    QVERIFY(text->toPlainText().endsWith(QStringLiteral("abc")));

    // A paste into the middle keeps what fits, and the text after it.
    clickIn(&editor, "HotLabel3");
    QTest::keyClicks(text, QString(1990, QLatin1Char('a')));
    text->moveCursor(QTextCursor::Start);
    QGuiApplication::clipboard()->setText(QStringLiteral("0123456789ABCDEF"));
    // 1990 characters leave ten places, so of the sixteen pasted the digits 0 to 9 go in and
    // "ABCDEF" is lost. The cursor stands at the start, so the old text must follow unharmed.
    text->paste();
    QCOMPARE(text->toPlainText(), QStringLiteral("0123456789") + QString(1990, QLatin1Char('a')));
    clickIn(&editor, "HotLabel1");
    QCOMPARE(state.CommentText.size(), 2000);
}

void TestResults::commentWriteFailureIsToldAndRetried()
{
    addFivePersons();
    openPage();
    // The database error box: Retry first, then Ignore.
    QList<AdoBoxAnswer> answers{AdoBoxAnswer::Retry};
    // Starts from the handlers already in place, so only the answer to the error box is replaced.
    DbUi ui = dbUi();
    // Shows the message through Prompt, so the fixture counts the box, and then answers from the
    // list: "Retry" once, and "Ignore" when the list is empty.
    ui.abortRetryIgnore = [&answers](const QString &title, const QString &text) {
        Prompt::message(text, PromptButtons::AbortRetryIgnore, PromptIcon::Critical, title);
        return answers.isEmpty() ? AdoBoxAnswer::Ignore : answers.takeFirst();
    };
    setDbUi(ui);
    // Replaces the whole comment of the person shown. The typed text is copied into the step,
    // which runs later from the timer.
    const auto typeAndOk = [](const QString &typed) {
        onNextDialog([typed](QDialog *d) {
            clickIn(d, "HotLabel3");
            QTest::keyClicks(d->findChild<QPlainTextEdit *>("Text1"), typed);
            clickIn(d, "HotLabel1");
        });
        AdminFixture::click("HotLabel3");
    };

    // One failure is armed: the first write fails, the box is answered with "Retry", and the
    // second write goes through. That makes one box and a stored text.
    faults::failDataStatement(1);
    typeAndOk(QStringLiteral("Needs a reader"));
    QCOMPARE(m_fx->boxes().size(), 1);
    QCOMPARE(m_fx->boxes()[0].title, QStringLiteral("Error Information: ado_Open"));
    QCOMPARE(storedComment("ADAZOE001AAA"), QStringLiteral("Needs a reader"));

    // Ignored: nothing stored, the text kept, and the next "OK" stores it, changed or not.
    faults::failDataStatement(1);
    typeAndOk(QStringLiteral("Extra time"));
    QCOMPARE(m_fx->boxes().size(), 2);
    QCOMPARE(storedComment("ADAZOE001AAA"), QStringLiteral("Needs a reader"));
    QString shown;
    onNextDialog([&](QDialog *d) {
        shown = d->findChild<QPlainTextEdit *>("Text1")->toPlainText();
        clickIn(d, "HotLabel1");
    });
    // The editor opens with the text that could not be stored and "OK" is clicked without typing.
    // It is written all the same, so an ignored failure leaves the comment waiting to be stored.
    AdminFixture::click("HotLabel3");
    QCOMPARE(shown, QStringLiteral("Extra time"));
    QCOMPARE(storedComment("ADAZOE001AAA"), QStringLiteral("Extra time"));
    // Still the two boxes from before, so this last write met no error.
    QCOMPARE(m_fx->boxes().size(), 2);
}

// When the item table is cut short the scores cannot be worked out. The person is still named, but
// bars, probability and report are withheld, so no half-computed result reaches the page or paper.
void TestResults::unreadableResultsShowNoScores()
{
    addFivePersons();
    m_db.execute(QStringLiteral("DELETE FROM Reasoning_Items WHERE rowid > 20"));
    openPage();
    // One box for the person shown first; the others are not read until they are chosen.
    QCOMPARE(m_fx->boxes().size(), 1);
    QCOMPARE(m_fx->boxes()[0].title, QStringLiteral("Error Information: ado_Open"));
    QCOMPARE(AdminFixture::screenChild<QLabel>("Label1")->text(), QStringLiteral("adams Zoe"));
    QCOMPARE(AdminFixture::screenChild<QFrame>("Shape4_1")->width(), 0);
    QVERIFY(!AdminFixture::screenChild<QLabel>("Label2")->isVisibleTo(Navigation::current()));
    QVERIFY(!AdminFixture::screenChild<HotLabel>("HotLabel2")->isEnabled());
}

void TestResults::viewingDisablesAddComment()
{
    addFivePersons();
    // Set before the page opens, so the first person is already shown in this mode.
    adminState().viewing = true;
    ResultsScreen *page = openPage();
    auto *comment = AdminFixture::screenChild<HotLabel>("HotLabel3");
    // Checks every person, since a step to the next one could enable the label again. The fifth
    // click has nowhere to go and does no harm.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(page->currentPosition(), i);
        QVERIFY(!comment->isEnabled());
        QVERIFY(AdminFixture::screenChild<HotLabel>("HotLabel2")->isEnabled());
        QTest::mouseClick(AdminFixture::screenChild<QPushButton>("Command4"), Qt::LeftButton);
    }
}

// Ratings, categories, probability and interpretation worked out by hand from the scoring rules,
// one person for each probability, one partly tested and one without results; the page shows
// them and the printed report carries the same probability and lines.
void TestResults::pageAndReportOfEachOutcome_data()
{
    QTest::addColumn<fx::StoredAnswers>("answers");
    QTest::addColumn<bool>("memoryDone");
    // Construction comes before recognition here, unlike the bars on the page, where recognition
    // is first. "8 2 5 4 3" is the person whose bars are 88, 352 and 220 wide.
    QTest::addColumn<QString>("scores"); // C R M, non-verbal and verbal category
    QTest::addColumn<QString>("probability");
    // Rows may give fewer than four lines; the test fills up the rest with empty ones.
    QTest::addColumn<QStringList>("lines");
    // Stands alone for a person without results and follows the sentence on general ability for
    // one who is partly tested.
    const QString partly = QStringLiteral(
        "For KIVO Vavu to generate an automatic interpretation of these results it is necessary to complete all "
        "the tests. For further information consult the Administrator's Manual.");
    const QString unexpected = QStringLiteral("This is unexpected in view of overall general ability (see scores "
                                              "for verbal and nonverbal reasoning) and thus appropriate action is "
                                              "indicated. ") + FA;
    // Only the end of a sentence: the rows put "Major difficulties" or "No difficulties" in front
    // of it.
    const QString allThree = QStringLiteral("Word Construction, Word Recognition and Working Memory tests.");

    // Special_B (3 and 1), sum 27: High, kept as C and M are red.
    QTest::newRow("High") << highAnswers() << true << "9 9 9 3 1" << "High"
                          << QStringList{"Major difficulties shown in the " + allThree,
                                         "This person has cognitive problems that probably indicate dyslexia. "
                                         "However, overall general ability is well below the average range so "
                                         "these results should be treated with caution. " + FA,
                                         "", ""};
    // Normal: one red and one amber is High, lowered to Moderate as M is not red; outcome 2.
    QTest::newRow("Moderate") << moderateAnswers() << true << "8 2 5 4 3" << "Moderate"
                              << QStringList{"Major difficulties shown in the Word Construction test.",
                                             "Some weaknesses shown in the Working Memory test.", unexpected,
                                             "No difficulties shown in the Word Recognition test."};
    // Normal: two ambers (Moderate), C amber (Borderline), kept as M > 4; outcome 7.
    QTest::newRow("Borderline")
        << borderlineAnswers() << true << "5 1 5 4 3" << "Borderline"
        << QStringList{"Some weaknesses shown in the Word Construction and Working Memory tests.",
                       "Although the KIVO Vavu results overall are borderline, the test results suggest some "
                       "problems that are unexpected in view of overall general ability (see scores for verbal and "
                       "nonverbal reasoning). This could be due to dyslexia and so appropriate action is "
                       "indicated. " + FA,
                       "No difficulties shown in the Word Recognition test."};
    // Normal, all green: Low; outcome 9, greens only.
    QTest::newRow("Low") << lowAnswers() << true << "1 1 1 5 5" << "Low"
                         << QStringList{"No difficulties shown in the " + allThree, "", "", ""};
    // No_Cat (1 and 1); outcome 17.
    QTest::newRow("Not determined")
        << undeterminedAnswers() << true << "9 9 9 1 1" << "Not determined"
        << QStringList{"Major difficulties shown in the " + allThree,
                       "This person's verbal and nonverbal reasoning skills are too low to be screened for dyslexia "
                       "using KIVO Vavu. If necessary, it is recommended that they should be referred to an "
                       "educational psychologist for assessment.",
                       "", ""};
    // Without the memory test: one red is Moderate, lowered to Borderline (M 0); outcome 7, whose
    // caution gives way to the partly-tested sentence.
    QTest::newRow("partly tested") << moderateAnswers() << false << "8 2 0 4 3" << "N/A"
                                   << QStringList{"Major difficulties shown in the Word Construction test.",
                                                  "General ability is estimated to be above average. " + partly,
                                                  "No difficulties shown in the Word Recognition test.", ""};
    // Answers without a reasoning part tell the test that this person took nothing, so no test is
    // marked as done and no date is stored.
    QTest::newRow("no results") << fx::StoredAnswers{} << false << "0 0 0 0 0" << "N/A"
                                << QStringList{"", partly, "", ""};
}

// Follows one person from stored answers to scores, page and printed PDF, and expects the same
// probability and sentences at each stage. The report is the real one here, not a recording
// opener.
void TestResults::pageAndReportOfEachOutcome()
{
    QFETCH(fx::StoredAnswers, answers);
    QFETCH(bool, memoryDone);
    QFETCH(QString, scores);
    QFETCH(QString, probability);
    QFETCH(QStringList, lines);
    QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
    while (lines.size() < 4)
        lines << QString();
    // The reasoning answers stand for the whole set: the rows hold either all parts or none.
    const bool anyTest = answers.reasoning.has_value();
    // Only the memory flag varies. The partly tested person still has memory answers stored, and
    // the flag alone makes that rating 0.
    const TestsDone done = anyTest ? TestsDone{1, 1, 1, 1, memoryDone ? 1 : 0} : TestsDone{};
    addPerson("OKAAMI001AAA", "Okafor", "Amira", done, answers, anyTest ? QVariant("2015-05-14") : QVariant());
    adminState().institution = QStringLiteral("Riverside College");
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    // cleanup() does not reset the clock or the print answers, so this does it, also when a failed
    // check leaves the function early.
    const auto restore = qScopeGuard([] {
        Clock::reset();
        PrintDialogs::setScripted(false);
        PrintDialogs::clear();
    });

    ResultsScreen *page = openPage();
    QVERIFY(page);
    const PersonScores &s = page->scores();
    // All five values are compared as one text, so a failure shows the whole set at once.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(s.ConstructionRating)
                 .arg(s.RecognitionRating)
                 .arg(s.MemoryRating)
                 .arg(s.NonVerbalCategory)
                 .arg(s.VerbalCategory),
             scores);
    QCOMPARE(AdminFixture::screenChild<QLabel>("Label2")->text(), probability);
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << AdminFixture::screenChild<QLabel>(qPrintable(QStringLiteral("Label3_%1").arg(i)))->text();
    QCOMPARE(shown, lines);

    // The printed report.
    registerIndividualReport();
    const QString pdf = m_fx->tmp.filePath(QStringLiteral("report.pdf"));
    PrintDialogs::setScripted(true);
    PrintDialogs::printToPdfNext(pdf);
    // Printing comes first, because "Report Main Page" closes the report and lets the waiting
    // click return.
    onNextDialog([](QDialog *d) {
        clickIn(d, "HotLabel2"); // Print
        clickIn(d, "HotLabel1"); // Report Main Page
    });
    AdminFixture::click("HotLabel2");
    // Read only after the click has returned, when the report has printed and closed.
    const QStringList printed = pdfreadback::textLines(pdf);
    QVERIFY2(!printed.isEmpty(), "nothing printed");
    // Long sentences are broken over several printed lines. Joined with blanks they can be found
    // whole again.
    const QString all = printed.join(QLatin1Char(' '));
    QVERIFY2(printed.contains(QStringLiteral("Amira Okafor")), qPrintable(all));
    // Looked for as a complete printed line, so "Low" cannot be matched by a longer text that
    // merely contains it.
    QVERIFY2(printed.contains(QStringLiteral("Probability of dyslexia: ") + probability), qPrintable(all));
    // simplified() drops blanks at the ends and reduces inner runs to one, to match the joined
    // text. An empty line is contained in any text, so the unused lines pass.
    for (const QString &line : lines)
        QVERIFY2(all.contains(line.simplified()), qPrintable(line + QStringLiteral("\n---\n") + all));
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
