/*
 * Exercises FineTuningScreen, which shows one person's details, lets them be edited and marks
 * completed tests for a retest. Each test starts from a new database file with four people whose
 * dates of birth are chosen as edge cases, and from a small sound file written into a temporary
 * program folder. Tests act on the widgets by object name, then compare the display with values
 * read through a separate connection. Prompts and played sounds are recorded in shared state,
 * which is cleared before each test so that their counts start at zero.
 */
#include "admin/core/AdminState.h"
#include "admin/people/finetuning/FineTuningScreen.h"
#include "common/PersonCreation.h"
#include "common/Schema.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Prompt.h"
#include "platform/SoundPlayer.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "SpokenName.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using kivo::Prompt;

namespace {

// A short silent 8-bit mono wave: the click the screen plays.
void writeClick(const QString &path)
{
    // At 8000 one-byte samples a second, 160 bytes last 20 milliseconds.
    const quint32 dataBytes = 160;
    QByteArray b;
    // RIFF numbers are little-endian whatever the machine, hence the explicit conversion before
    // the bytes are appended.
    auto u32 = [&b](quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    auto u16 = [&b](quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, and with 160 data bytes 196.
    b += "RIFF"; u32(36 + dataBytes); b += "WAVE";
    // A 16-byte format chunk: PCM, one channel, 8000 samples and 8000 bytes a second, one byte per
    // frame, 8 bits per sample. Rate, byte rate and frame size must agree if any of them is
    // changed.
    b += "fmt "; u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    // 8-bit wave samples are unsigned, so silence is the midpoint 0x80 and not zero.
    b += "data"; u32(dataBytes); b += QByteArray(int(dataBytes), char(0x80));
    // Opening a file for writing does not create its folder, so SYSTEM has to be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

} // namespace

class TestFineTuning : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheFirstPersonWithDateAndTests();
    void datesAtTheEndsOfTheCentury_data();
    void datesAtTheEndsOfTheCentury();
    void marksCompletedTestsForRetestAndSavesOnlyThose();
    void savesNamesWithTheSurnameTidied();
    void emptyNameIsRefused();
    void pasteOfNothingKeepsTheSelectedName();
    void dateTheListsCannotShowIsKept();
    void undoRestoresTheShownPerson();
    void emptyTableShowsNobody();
    void lettersBeyondZAndFourDigitYears();

private:
    void addPerson(const QString &code, const QString &surname, const QString &forename, const QString &dob,
                   const QString &sex);
    void openScreen();
    void click(const char *name);
    void choose(int position);
    // Runs a query for one value with the person's code bound as ?c, on a connection of its own,
    // so it sees what has been stored and not what the screen holds.
    QVariant value(const QString &sql, const QString &code);
    // The state of the five test marks from left to right: 0 not completed, 1 completed, 2 marked
    // for a retest.
    QList<int> balls();
    template<typename T = QWidget>
    T *child(const char *name) { return m_form->findChild<T *>(QString::fromLatin1(name)); }

    // Shared by all tests, and it serves as the program folder too.
    QTemporaryDir m_tmp;
    QString m_db;
    FineTuningScreen *m_form = nullptr;
};

void TestFineTuning::init()
{
    m_db = m_tmp.filePath(QStringLiteral("KIVORuzaData.mdb"));
    // The path is the same for each test, so the old file goes first and an empty one takes its
    // place.
    QFile::remove(m_db);
    QFile(m_db).open(QIODevice::WriteOnly);
    {
        kivo::Connection c;
        c.openFile(m_db);
        kivo::schema::createWorkingDatabase(c, QString());
    }
    // The surnames are in alphabetical order, so positions 0 to 3 in the list are Brown, Carter,
    // Davies and Evans. The dates cover a leap day, both ends of the two-digit years and, for
    // Evans, a month 13 that does not exist.
    addPerson("BROAMY482KQZ", "Brown", "Amy", "29/02/84", "F");
    addPerson("CARJOH111AAA", "Carter", "John", "01/01/30", "M");
    addPerson("DAVSUE222BBB", "Davies", "Sue", "15/06/00", "F");
    addPerson("EVAOLD333CCC", "Evans", "Old", "31/13/85", "M");
    {
        kivo::Connection c;
        c.openFile(m_db);
        // Gives Brown two completed tests and one stored as NULL. The dates are there so that a
        // save can be shown to leave them alone.
        c.execute("UPDATE People SET Reasoning = 1, VerbalIQ = 1, Reading = NULL, Reasoning_Date = '2026-01-05', "
                  "VerbalIQ_Date = '2026-01-06' WHERE StudentCode = 'BROAMY482KQZ'");
    }
    resetAdminState();
    adminState().dataConnectionString = kivo::connectionStringFor(m_db);
    // Points the screen to the temporary folder, where the next line puts the sound it looks for
    // under SYSTEM.
    adminState().programFolder = m_tmp.path();
    writeClick(m_tmp.filePath("SYSTEM/miniklik.wav"));
    Prompt::setScripted(true);
    Prompt::clearShown();
    // Sounds are recorded in this mode, which lets the tests count them through played().
    kivo::SoundPlayer::setTestMode(true);
    kivo::SoundPlayer::clearPlayed();
}

void TestFineTuning::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestFineTuning::addPerson(const QString &code, const QString &surname, const QString &forename,
                               const QString &dob, const QString &sex)
{
    kivo::Connection c;
    c.openFile(m_db);
    kivo::NewPerson p;
    p.StudentCode = code;
    p.Surname = surname;
    p.Forename = forename;
    p.Sex = sex;
    p.DOB = dob;
    kivo::createPersonWithResultRows(c, p);
}

void TestFineTuning::openScreen()
{
    delete m_form;
    m_form = new FineTuningScreen;
    // Calls the timer's handler directly instead of waiting for it to fire, so its work is done
    // before the test reads the widgets.
    m_form->Timer1_Timer();
}

void TestFineTuning::click(const char *name)
{
    HotLabel *h = child<HotLabel>(name);
    QVERIFY2(h, name);
    QWidget *caption = h->findChild<QWidget *>(QStringLiteral("lblCaption"));
    QVERIFY(caption);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(2, 2));
}

void TestFineTuning::choose(int position)
{
    auto *combo = child<QComboBox>("Combo1");
    combo->setCurrentIndex(position);
    // setCurrentIndex() alone does not emit activated(), so the signal that stands for a user's
    // choice is sent here.
    emit combo->activated(position);
}

QVariant TestFineTuning::value(const QString &sql, const QString &code)
{
    kivo::Connection c;
    c.openFile(m_db);
    return c.scalar(sql, {{"c", code}});
}

QList<int> TestFineTuning::balls()
{
    QList<int> looks;
    for (int k = 0; k < 5; ++k)
        looks << child<QLabel>(qPrintable(QStringLiteral("Image1_%1").arg(k)))->property("look").toInt();
    return looks;
}

void TestFineTuning::showsTheFirstPersonWithDateAndTests()
{
    openScreen();
    auto *combo = child<QComboBox>("Combo1");
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(0), QStringLiteral("Brown (BROAMY482KQZ)"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("BROAMY482KQZ"));
    QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("Brown"));
    QCOMPARE(child<QLineEdit>("Text4")->text(), QStringLiteral("Amy"));
    QVERIFY(!child<QLineEdit>("Text3")->isEnabled());
    // A screen reader tells the boxes by their labels, not by the frame they sit in.
    QCOMPARE(spokenName(child("Text1")), QStringLiteral("User ID:"));
    QCOMPARE(spokenName(child("Text3")), QStringLiteral("Surname:"));
    QCOMPARE(spokenName(child("Text4")), QStringLiteral("Forename(s):"));
    // 29 February of a leap year.
    QCOMPARE(child<QComboBox>("Combo2")->count(), 29);
    QCOMPARE(child<QComboBox>("Combo2")->currentIndex(), 28);
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("February"));
    QCOMPARE(child<QComboBox>("Combo4")->currentText().trimmed(), QStringLiteral("1984"));
    QCOMPARE(child<QComboBox>("Combo5")->currentText(), QStringLiteral("Female"));
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
    // everything here, as the screen is not shown on the desktop in this test.
    QVERIFY(!child<QGroupBox>("Frame4")->isHidden());
    QVERIFY(!child<QGroupBox>("Frame5")->isHidden());
    // The first two marks are Reasoning and VerbalIQ, the tests that init() set to 1.
    QCOMPARE(balls(), (QList<int>{1, 1, 0, 0, 0}));

    choose(1); // nothing completed: no retest frame, no legend
    QVERIFY(child<QGroupBox>("Frame4")->isHidden());
    QVERIFY(child<QGroupBox>("Frame5")->isHidden());
    QVERIFY(child<QFrame>("Shape1")->isHidden());
}

void TestFineTuning::datesAtTheEndsOfTheCentury_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<QString>("year");
    QTest::newRow("30 is 1930") << 1 << 0 << "1930";
    // The list of years starts at 1930, so 2000 is at index 2000 - 1930 = 70. A stored 30 belongs
    // to the 1900s and 00 to the 2000s.
    QTest::newRow("00 is 2000") << 2 << 70 << "2000";
}

void TestFineTuning::datesAtTheEndsOfTheCentury()
{
    QFETCH(int, position);
    QFETCH(int, yearIndex);
    QFETCH(QString, year);
    openScreen();
    choose(position);
    QCOMPARE(child<QComboBox>("Combo4")->currentIndex(), yearIndex);
    // Trimmed so that padding around the year in the list does not matter.
    QCOMPARE(child<QComboBox>("Combo4")->currentText().trimmed(), year);
}

void TestFineTuning::marksCompletedTestsForRetestAndSavesOnlyThose()
{
    openScreen();
    auto ball = [this](int k) {
        QTest::mouseClick(child<QLabel>(qPrintable(QStringLiteral("Image1_%1").arg(k))), Qt::LeftButton);
    };
    ball(0); // before "Edit details": nothing
    QCOMPARE(balls(), (QList<int>{1, 1, 0, 0, 0}));
    QVERIFY(kivo::SoundPlayer::played().isEmpty());

    // Unlocks the marks; the same click on the first one now takes effect.
    click("HotLabel5");
    ball(0);
    QCOMPARE(balls(), (QList<int>{2, 1, 0, 0, 0}));
    QCOMPARE(kivo::SoundPlayer::played().size(), 1);
    // Compares just the end of the path, as the temporary folder differs from run to run.
    QVERIFY(kivo::SoundPlayer::played()[0].endsWith("SYSTEM/miniklik.wav"));
    ball(0); // already marked
    ball(2); // not attempted
    QCOMPARE(balls(), (QList<int>{2, 1, 0, 0, 0}));
    // Still one sound: a click that changes nothing is silent.
    QCOMPARE(kivo::SoundPlayer::played().size(), 1);
    ball(1);
    QCOMPARE(balls(), (QList<int>{2, 2, 0, 0, 0}));

    click("HotLabel7");
    const QString code = "BROAMY482KQZ";
    // A marked test is stored as 0, which makes it open again.
    QCOMPARE(value("SELECT Reasoning FROM People WHERE StudentCode = ?c", code).toInt(), 0);
    QCOMPARE(value("SELECT VerbalIQ FROM People WHERE StudentCode = ?c", code).toInt(), 0);
    // Checked with isNull() because toInt() would give 0 for NULL as well and hide an unwanted
    // write.
    QVERIFY(value("SELECT Reading FROM People WHERE StudentCode = ?c", code).isNull());
    // The dates of the earlier sittings stay, although the tests are open again.
    QCOMPARE(value("SELECT Reasoning_Date FROM People WHERE StudentCode = ?c", code).toString(),
             QStringLiteral("2026-01-05"));
    QCOMPARE(value("SELECT VerbalIQ_Date FROM People WHERE StudentCode = ?c", code).toString(),
             QStringLiteral("2026-01-06"));
    // Saving the marks keeps the person's one row in each result table; it neither deletes nor
    // doubles them.
    for (const QString &t : kivo::schema::resultTables())
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE StudentCode = ?c").arg(t), code).toInt(), 1);
    // The balls show what is stored now, and marking is over.
    QCOMPARE(balls(), (QList<int>{0, 0, 0, 0, 0}));
    QVERIFY(!child<HotLabel>("HotLabel7")->isEnabled());
    QVERIFY(!child<HotLabel>("HotLabel6")->isEnabled());
}

void TestFineTuning::savesNamesWithTheSurnameTidied()
{
    openScreen();
    click("HotLabel4");
    QVERIFY(child<QLineEdit>("Text3")->isEnabled());
    // Just the first " - " loses its blanks, which gives "Carter-Jones - Brown". The forename
    // below has the same pattern and is stored as typed.
    child<QLineEdit>("Text3")->setText("Carter - Jones - Brown");
    child<QLineEdit>("Text4")->setText("Ann - Marie");
    click("HotLabel2");
    QVERIFY(Prompt::shown().isEmpty());
    const QString code = "BROAMY482KQZ";
    QCOMPARE(value("SELECT Surname FROM People WHERE StudentCode = ?c", code).toString(),
             QStringLiteral("Carter-Jones - Brown"));
    QCOMPARE(value("SELECT Forename FROM People WHERE StudentCode = ?c", code).toString(), QStringLiteral("Ann - Marie"));
    // Date and sex were not touched, so saving the names must write them back unchanged.
    QCOMPARE(value("SELECT DOB FROM People WHERE StudentCode = ?c", code).toString(), QStringLiteral("29/02/84"));
    QCOMPARE(value("SELECT Sex FROM People WHERE StudentCode = ?c", code).toString(), QStringLiteral("F"));
    // The list is read again and stands on its first person, read-only.
    auto *combo = child<QComboBox>("Combo1");
    QCOMPARE(combo->currentIndex(), 0);
    // The new surname moves this person from position 0 to 1, so the entry now selected is
    // somebody else, John Carter.
    QCOMPARE(combo->itemText(0), QStringLiteral("Carter (CARJOH111AAA)"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Carter-Jones - Brown (BROAMY482KQZ)"));
    QVERIFY(!child<QLineEdit>("Text3")->isEnabled());
}

void TestFineTuning::emptyNameIsRefused()
{
    openScreen();
    click("HotLabel4");
    child<QLineEdit>("Text3")->clear();
    click("HotLabel2");
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("All fields should be completed."));
    QCOMPARE(shown[0].title, QStringLiteral("Personal details incomplete"));
    // The refusal comes before anything is written, so the old surname is still stored.
    QCOMPARE(value("SELECT Surname FROM People WHERE StudentCode = ?c", "BROAMY482KQZ").toString(),
             QStringLiteral("Brown"));
}

// A click into a name box selects the name; a paste with nothing copied leaves it as it was.
void TestFineTuning::pasteOfNothingKeepsTheSelectedName()
{
    // The clipboard belongs to the whole desktop and may hold text from elsewhere, so it is
    // emptied first.
    QGuiApplication::clipboard()->clear();
    openScreen();
    m_form->show();
    // Focus and key presses need an active window, so unlike the other tests this one shows the
    // screen and waits for it.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    click("HotLabel4");
    auto *surname = child<QLineEdit>("Text3");
    QTest::mouseClick(surname, Qt::LeftButton, {}, QPoint(5, 5));
    // Retries while events are processed, because the selection may be made only after the click
    // itself has been handled.
    QTRY_COMPARE(surname->selectedText(), QStringLiteral("Brown"));
    QTest::keyClick(surname, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(surname->text(), QStringLiteral("Brown"));
    // Saving as well shows that the name was kept in the database and not just in the box.
    click("HotLabel2");
    QCOMPARE(value("SELECT Surname FROM People WHERE StudentCode = ?c", "BROAMY482KQZ").toString(),
             QStringLiteral("Brown"));
}

void TestFineTuning::dateTheListsCannotShowIsKept()
{
    openScreen();
    choose(3); // Evans, "31/13/85"
    // Month 13 has no entry in the lists, so the screen quotes the stored text in its hint line.
    QVERIFY(m_form->hintLine()->text().contains("31/13/85"));
    click("HotLabel4");
    child<QLineEdit>("Text4")->setText("New");
    child<QComboBox>("Combo5")->setCurrentIndex(1);
    click("HotLabel2");
    QCOMPARE(value("SELECT Forename FROM People WHERE StudentCode = ?c", "EVAOLD333CCC").toString(),
             QStringLiteral("New"));
    // The date lists hold no valid choice for this person. Building the date from them would
    // overwrite the stored text, so it has to survive a save that changes other fields.
    QCOMPARE(value("SELECT DOB FROM People WHERE StudentCode = ?c", "EVAOLD333CCC").toString(),
             QStringLiteral("31/13/85"));
    QCOMPARE(value("SELECT Sex FROM People WHERE StudentCode = ?c", "EVAOLD333CCC").toString(), QStringLiteral("F"));
}

void TestFineTuning::undoRestoresTheShownPerson()
{
    openScreen();
    click("HotLabel4");
    child<QLineEdit>("Text3")->setText("Other");
    auto *month = child<QComboBox>("Combo3");
    month->setCurrentIndex(4);
    // Sent by hand so that the screen reacts to the new month as it would to a user's choice.
    emit month->activated(4);
    click("HotLabel3");
    QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("Brown"));
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("February"));
    // The day has to come back too, and index 28 exists only if the list again has the 29 days of
    // February 1984.
    QCOMPARE(child<QComboBox>("Combo2")->currentIndex(), 28);
    // Undo restores the values but stays in editing, so the save that follows is still possible
    // and must store the original date.
    QVERIFY(child<QLineEdit>("Text3")->isEnabled());
    click("HotLabel2");
    QCOMPARE(value("SELECT DOB FROM People WHERE StudentCode = ?c", "BROAMY482KQZ").toString(),
             QStringLiteral("29/02/84"));
}

void TestFineTuning::emptyTableShowsNobody()
{
    {
        kivo::Connection c;
        c.openFile(m_db);
        // Done before the screen opens, so that it starts with no person to show.
        c.execute("DELETE FROM People");
    }
    openScreen();
    QCOMPARE(child<QComboBox>("Combo1")->count(), 0);
    QCOMPARE(child<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(child<QLabel>("Label10_0")->text(), QStringLiteral("No reports are available as yet"));
    // The legend that carries the words is in view; the retest frame is not.
    QVERIFY(!child<QGroupBox>("Frame5")->isHidden());
    QVERIFY(!child<QFrame>("Shape1")->isHidden());
    QVERIFY(child<QGroupBox>("Frame4")->isHidden());
}

// Çelik is listed among the C's, and a date of birth stored with its century is shown.
void TestFineTuning::lettersBeyondZAndFourDigitYears()
{
    // The four-digit year is stored as given. By plain character code Ç comes after Z, so Zeller
    // is added below to show that Çelik is not simply put last.
    addPerson("CELAYS444DDD", QStringLiteral("Çelik"), "Ayşe", "14/07/1990", "F");
    addPerson("ZELTOM555EEE", "Zeller", "Tom", "02/03/91", "M");
    openScreen();
    auto *combo = child<QComboBox>("Combo1");
    QStringList entries;
    // Keeps the text before the first blank, so "Brown (BROAMY482KQZ)" becomes "Brown".
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i).section(QLatin1Char(' '), 0, 0);
    QCOMPARE(entries, (QStringList{"Brown", "Carter", QStringLiteral("Çelik"), "Davies", "Evans", "Zeller"}));
    // Position 2 is now Çelik, as the new name stands between Carter and Davies.
    choose(2);
    QCOMPARE(child<QComboBox>("Combo2")->currentText().trimmed(), QStringLiteral("14"));
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("July"));
    QCOMPARE(child<QComboBox>("Combo4")->currentText().trimmed(), QStringLiteral("1990"));
    // Guards against the date being shown in the lists and reported as unshowable at the same
    // time.
    QVERIFY(!m_form->hintLine()->text().contains(QLatin1String("cannot be shown")));
}

// Creates the application object and runs the slots. The moc output follows because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestFineTuning)
#include "tst_finetuning.moc"
