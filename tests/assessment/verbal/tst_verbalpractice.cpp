// Verbal reasoning items, item panel, title card, demonstration and practice: word sounds, the fixed
// practice item, the chosen word's look, pictures from the image database, the script's steps, the
// spoken feedback and the ways out.
#include "VerbalFixture.h"

#include "assessment/verbal/VerbalPracticeScreen.h"
#include "platform/InputGate.h"
#include "platform/ProgramName.h"
#include "platform/ScreenTimer.h"
#include "platform/Wait.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

// Drives the practice screen by calling its timer slots directly, so the 57 script steps run at
// once and in a fixed order instead of in real time. A test opens the title card from the tests
// menu, clicks through to practice, then ticks the script or presses words and OK, and reads the
// outcome from the shared verbal state, the current screen's name and the log of played sounds.
// That log gathers entries until it is taken or cleared, so helpers and tests empty it before the
// part they measure. Tests that concern only the item panel build a panel of their own, after the
// verbal test has been opened.
class VerbalPracticeTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() before each test function and each data row, so changes a test makes to
    // the databases do not reach the next one.
    std::unique_ptr<VerbalFixture> f;

    // Null when the current screen is of another class, which toPractice() uses as its check of
    // arrival. Fetch it again after navigation, because the screen on show may have changed.
    static VerbalPracticeScreen *practice()
    {
        return qobject_cast<VerbalPracticeScreen *>(Navigation::current());
    }

    // From the tests menu to the practice screen, its timers stopped so that the test drives them.
    void toPractice()
    {
        f->openVerbalTest();
        QCOMPARE(Navigation::currentName(), QString("Form811"));
        VerbalFixture::click("HotLabel2");
        QVERIFY(practice());
        // With this timer off, the script starts only when a test calls Timer1_Timer() itself.
        practice()->timer1()->setEnabled(false);
    }

    // The demonstration started and run to its end.
    void throughDemonstration()
    {
        // This tick switches timer 2 on. It is switched off again at once so that no real tick
        // slips in between the counted ones.
        practice()->Timer1_Timer();
        practice()->timer2()->setEnabled(false);
        // Steps 0 to 56. The last is the one at which the script stops its own timer, as
        // demonstrationScript() records.
        for (int i = 0; i < 57; ++i)
            practice()->Timer2_Timer();
        // Drops the script's sounds, so the caller's next takeSounds() holds only what its own
        // presses caused.
        VerbalFixture::takeSounds();
    }

private slots:
    void initTestCase() { kivo::nameProgram(QStringLiteral("KivoTest"), QStringLiteral("KIVO Vavu")); }
    void init()
    {
        f = std::make_unique<VerbalFixture>();
        f->toTestsMenu();
        kivo::SoundPlayer::clearPlayed();
    }
    void cleanup()
    {
        f.reset();
        // Qt keeps override cursors on a stack, so one restore may not be enough. One left behind
        // would still be reported by overrideCursor() in the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    // Each button speaks its own word of the item, on every press.
    void wordSounds_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("file");
        // The name is W, the item number padded to three digits, then the word number: item 9 word
        // 3 gives 009 and 3, item 102 word 6 gives 102 and 6. The rows cover one, two and three
        // digit items.
        QTest::newRow("item 9 word 3") << 9 << 3 << "W0093.wav";
        QTest::newRow("item 10 word 1") << 10 << 1 << "W0101.wav";
        QTest::newRow("item 100 word 2") << 100 << 2 << "W1002.wav";
        QTest::newRow("item 102 word 6") << 102 << 6 << "W1026.wav";
    }
    void wordSounds()
    {
        QFETCH(int, item);
        QFETCH(int, word);
        QFETCH(QString, file);
        f->openVerbalTest();
        VerbalItemPanel panel;
        panel.show();
        Make_Word_Order();
        panel.Set_Word_Sounds(item);
        panel.Show_Item_Words(item);
        // Finds which button holds the word. WordOrder is read from slot 1 and buttons count from
        // 0, so button k shows word WordOrder[k + 1]. If word 3 stands in slot 2, the distance
        // from begin() is 2 and k is 1.
        const int k = int(std::find(verbalState().WordOrder.begin() + 1, verbalState().WordOrder.end(), word) -
                          verbalState().WordOrder.begin()) - 1;
        // Word numbers start at 1 with the link word, while the list starts at 0.
        QCOMPARE(panel.wordButton(k)->Caption(), VerbalFixture::bankWords(item).at(word - 1));
        QTest::mouseClick(panel.wordButton(k), Qt::LeftButton);
        QTest::mouseClick(panel.wordButton(k), Qt::LeftButton);
        // The whole log is compared, so this also shows that opening the test and filling the
        // panel played nothing. Two presses must give two entries of the same file.
        QCOMPARE(kivo::SoundPlayer::played(), QStringList(2, f->program + "/Sounds/VerbalIQ/" + file));
    }

    void wordOrderIsAPermutation()
    {
        // Repeated because a single call could give a valid order by chance.
        for (int i = 0; i < 200; ++i) {
            Make_Word_Order();
            std::array<int, 6> order;
            // Slot 0 is left out, as the six word numbers start at slot 1.
            std::copy(verbalState().WordOrder.begin() + 1, verbalState().WordOrder.end(), order.begin());
            std::sort(order.begin(), order.end());
            QCOMPARE(order, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
        }
    }

    // Item 2 always shows the fork words with the pictures of its index row; an empty cell is an
    // empty word.
    void practiceItemTwoAndEmptyCells()
    {
        kivo::Connection c;
        c.openFile(f->database);
        // The fixture inserts the items in order, so row 7 is item 7. Dist3 is its word 4, because
        // the link word counts as word 1.
        c.execute("UPDATE VerbalIQ_Items SET Dist3 = NULL WHERE rowid = 7");
        f->openVerbalTest();
        VerbalItemPanel panel;
        Make_Word_Order();
        panel.Show_Item_Words(2);
        panel.Show_Item_Pictures(2);
        QStringList shown = VerbalFixture::captions(&panel);
        shown.sort();
        // Sorted before comparing, since the captions follow the shuffled order. The fixture's row
        // 2 holds Spoon, Cup and so on, so these words cannot have come from the table.
        QCOMPARE(shown, QStringList({"Eat", "Fork", "Junction", "Knife", "Merge", "Road"}));
        QCOMPARE(verbalState().bank.word(2, 1), QString("Fork"));
        // Item n has pictures 2n - 1 and 2n, so item 2 must show 3 and 4.
        QCOMPARE(VerbalFixture::pictureColour(&panel, 0), VerbalFixture::colourOf(3));
        QCOMPARE(VerbalFixture::pictureColour(&panel, 1), VerbalFixture::colourOf(4));
        // A null and an empty QString compare equal, so either passes. The next check shows that
        // the empty cell does not shift the words after it.
        QCOMPARE(verbalState().bank.word(7, 4), QString());
        QCOMPARE(verbalState().bank.word(7, 5), QString("Item7Word5"));
    }

    // The chosen word is white on red; another choice turns it back; every press speaks.
    void chosenWordLook()
    {
        f->openVerbalTest();
        VerbalItemPanel panel;
        panel.show();
        Make_Word_Order();
        panel.Reset_Word_Buttons();
        panel.Show_Item_Words(5);
        panel.Set_Word_Sounds(5);
        // Reads two painted pixels near the top edge, so the comparison further down covers what
        // is really drawn and not only the colour properties.
        auto look = [&](int k) {
            const QImage shot = panel.wordButton(k)->grab().toImage();
            return QStringLiteral("%1 on %2").arg(shot.pixelColor(shot.width() / 2, 3).name(),
                                                  shot.pixelColor(3, 3).name());
        };
        auto ink = [&](int k) { return panel.wordButton(k)->ForeColor(); };
        const QString blackOnWhite = look(2);
        QTest::mouseClick(panel.wordButton(2), Qt::LeftButton);
        QCOMPARE(panel.WordSelection(), 2);
        // These colour values keep red in the lowest byte: 0x000000FF is the red that the grabbed
        // pixel confirms below.
        QCOMPARE(panel.wordButton(2)->BackColor(), 0x000000FFu);
        QCOMPARE(ink(2), 0x00FFFFFFu);
        QCOMPARE(panel.wordButton(2)->grab().toImage().pixelColor(3, 3), QColor(Qt::red));
        QTest::mouseClick(panel.wordButton(2), Qt::LeftButton); // again: stays chosen
        QCOMPARE(panel.WordSelection(), 2);
        QCOMPARE(panel.wordButton(2)->BackColor(), 0x000000FFu);
        QTest::mouseClick(panel.wordButton(4), Qt::LeftButton);
        QCOMPARE(panel.WordSelection(), 4);
        QCOMPARE(look(2), blackOnWhite);
        QCOMPARE(panel.wordButton(2)->grab().toImage().pixelColor(3, 3), QColor(Qt::white));
        QCOMPARE(panel.wordButton(4)->BackColor(), 0x000000FFu);
        QCOMPARE(panel.chosenWord(), panel.wordButton(4)->Caption());
        // Three presses were made, two on button 2 and one on button 4. The repeated press on the
        // word already chosen counts as well.
        QCOMPARE(kivo::SoundPlayer::played().size(), 3);
        // The third sound belongs to button 4, whose word number is in slot 5 of WordOrder.
        QCOMPARE(QFileInfo(kivo::SoundPlayer::played().at(2)).fileName(),
                 wordSoundName(5, verbalState().WordOrder[5]));
    }

    // A picture that cannot be fetched leaves its box empty; nothing is written beside the
    // databases, and a missing image database is not created.
    void failedPictureFetches()
    {
        {
            kivo::Connection c;
            c.openFile(f->imageDatabase);
            // Breaks the two links of the fetch separately: item 5's first picture number leads to
            // no image, while picture 12, the second of item 6, is found but cannot be decoded.
            c.execute("UPDATE VIQ_Indeces_Table SET ID1 = 9999 WHERE rowid = 5");
            c.execute("UPDATE images SET data = ?d WHERE id = 12", {{"d", QByteArray("not a picture")}});
        }
        f->openVerbalTest();
        VerbalItemPanel panel;
        // An intact item goes first, so box 0 holds picture 7. Its being empty for item 5 then
        // proves that a failed fetch clears the old picture instead of leaving it.
        panel.Show_Item_Pictures(4);
        QCOMPARE(VerbalFixture::pictureColour(&panel, 0), VerbalFixture::colourOf(7));
        panel.Show_Item_Pictures(5); // id 9999 is not in the pictures
        QCOMPARE(VerbalFixture::pictureColour(&panel, 0), QColor());
        // The two boxes are filled independently: one failing does not keep the other from showing
        // its picture.
        QCOMPARE(VerbalFixture::pictureColour(&panel, 1), VerbalFixture::colourOf(10));
        panel.Show_Item_Pictures(6); // picture 12 holds no picture
        QCOMPARE(VerbalFixture::pictureColour(&panel, 0), VerbalFixture::colourOf(11));
        QCOMPARE(VerbalFixture::pictureColour(&panel, 1), QColor());

        QFile::remove(f->imageDatabase);
        // Item 4 loaded correctly before the file was removed, so an empty box here shows that the
        // picture is fetched again at each showing.
        panel.Show_Item_Pictures(4);
        QCOMPARE(VerbalFixture::pictureColour(&panel, 0), QColor());
        QVERIFY(!QFile::exists(f->imageDatabase));
        const QStringList files = QDir(f->dataFolder).entryList(QDir::Files);
        // Listing the whole folder also catches temporary or journal files left beside the
        // databases, which the check on the one file name would miss.
        QCOMPARE(files, QStringList{"KIVORuzaData.mdb"});
    }

    // A bank or picture index shorter than the test stops it with a box naming the table.
    void shortTablesStopTheTest_data()
    {
        QTest::addColumn<int>("bankRows");
        QTest::addColumn<int>("indexRows");
        QTest::addColumn<QString>("box");
        // Each row shortens just one table, so the box must name that one. 101 rows is the nearest
        // count that is still too short.
        QTest::newRow("bank of 101") << 101 << 102
                                     << "The table VerbalIQ_Items holds 101 rows; the test needs 102. The test cannot start.";
        QTest::newRow("index of 40") << 102 << 40
                                     << "The table VIQ_Indeces_Table holds 40 rows; the test needs 102. The test cannot start.";
    }
    void shortTablesStopTheTest()
    {
        QFETCH(int, bankRows);
        QFETCH(int, indexRows);
        QFETCH(QString, box);
        // Replaces the fixture from init() with one whose tables have the wanted lengths. The new
        // one is fully built before the assignment destroys the old.
        f = std::make_unique<VerbalFixture>(bankRows, indexRows);
        f->toTestsMenu();
        f->openVerbalTest();
        // Keeps processing events until the menu is back, as the return need not be finished when
        // openVerbalTest() comes back.
        QTRY_COMPARE(Navigation::currentName(), QString("Form42"));
        QCOMPARE(f->boxes().size(), 1);
        QCOMPARE(f->boxes().first().text, box);
    }

    // The script, step by step: what is heard and seen, and when.
    void demonstrationScript()
    {
        toPractice();
        VerbalPracticeScreen *screen = practice();
        VerbalItemPanel *panel = screen->panel();
        screen->Timer1_Timer();
        QVERIFY(screen->timer2()->isEnabled());
        screen->timer2()->setEnabled(false);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        QStringList events;
        bool pictures = false, words = false, large = false;
        for (int step = 0; step < 57; ++step) {
            // Switched on before each tick, so finding it off afterwards means that this very step
            // stopped it.
            screen->timer2()->setEnabled(true);
            screen->Timer2_Timer();
            for (const QString &s : VerbalFixture::takeSounds())
                events << QStringLiteral("%1 %2").arg(step).arg(s);
            // The flags record only the first step at which each change is seen. Within a step the
            // order is sounds, pictures, words, pointer, stop, which is why "33 Verbal05.wav"
            // stands before "33 large pointer" in the expected list.
            if (!pictures && VerbalFixture::pictureColour(panel, 0).isValid()) {
                pictures = true;
                QCOMPARE(VerbalFixture::pictureColour(panel, 0), VerbalFixture::colourOf(1));
                events << QStringLiteral("%1 pictures").arg(step);
            }
            if (!words && !panel->wordButton(0)->Caption().isEmpty()) {
                words = true;
                QStringList shown = VerbalFixture::captions(panel);
                shown.sort();
                QStringList bank = VerbalFixture::bankWords(1);
                bank.sort();
                QCOMPARE(shown, bank);
                events << QStringLiteral("%1 words").arg(step);
            }
            // The pointer is blank from the start of the script, so the arrow shape marks the
            // moment it becomes visible.
            if (!large && QGuiApplication::overrideCursor()->shape() == Qt::ArrowCursor) {
                large = true;
                events << QStringLiteral("%1 large pointer").arg(step);
            }
            if (!screen->timer2()->isEnabled())
                events << QStringLiteral("%1 stop").arg(step);
            // OK without a chosen word does nothing, also during the script.
            VerbalFixture::pressOk(panel);
            QVERIFY(VerbalFixture::takeSounds().isEmpty());
        }
        QCOMPARE(events, QStringList({"0 Verbal01.wav", "12 Verbal02.wav", "16 Verbal03.wav", "17 pictures",
                                      "20 words", "23 Verbal04.wav", "33 Verbal05.wav", "33 large pointer",
                                      "45 Verbal06.wav", "55 Verbal07.wav", "56 stop"}));
        // OK was pressed after every step with no word chosen, and none of those presses moved the
        // practice on to item 2.
        QCOMPARE(verbalState().VerbalPracticeItem, 1);
    }

    // Spoken feedback on practice items 1 and 2, the way to item 2 and back to the title card.
    void practiceFeedback()
    {
        toPractice();
        throughDemonstration();
        VerbalItemPanel *panel = practice()->panel();
        // Each wrong word of item 1 has its own feedback file, unlike item 2 below, where the five
        // share two files.
        const QList<std::pair<QString, QString>> itemOne{{"Skin", "Verbal09.wav"},     {"Cold", "Verbal10.wav"},
                                                         {"Yellow", "Verbal11.wav"},   {"Chocolate", "Verbal12.wav"},
                                                         {"Sharp", "Verbal13.wav"}};
        for (const auto &[word, file] : itemOne) {
            VerbalFixture::pressWord(panel, word);
            VerbalFixture::pressOk(panel);
            VerbalFixture::pressOk(panel); // again with the same word: the same feedback
            // One word press and two OK presses give three sounds. For Skin, index 1 in the bank
            // words makes it word 2, so the list is W0012.wav and then Verbal09.wav twice.
            QCOMPARE(VerbalFixture::takeSounds(),
                     QStringList({wordSoundName(1, VerbalFixture::bankWords(1).indexOf(word) + 1), file, file}));
            QCOMPARE(panel->chosenWord(), word);
        }
        VerbalFixture::pressWord(panel, "Sweet");
        VerbalFixture::pressOk(panel);
        // The right word brings its own sound and then two more from a single OK, and by the time
        // pressOk() returns item 2 is already showing.
        QCOMPARE(VerbalFixture::takeSounds(), QStringList({"W0011.wav", "Verbal08.wav", "Verbal14.wav"}));
        QCOMPARE(verbalState().VerbalPracticeItem, 2);
        // -1 means that no word is chosen; the choice made on item 1 must not carry over to item
        // 2.
        QCOMPARE(panel->WordSelection(), -1);
        QCOMPARE(panel->wordButton(0)->BackColor(), 0x00FFFFFFu);
        QStringList shown = VerbalFixture::captions(panel);
        shown.sort();
        QCOMPARE(shown, QStringList({"Eat", "Fork", "Junction", "Knife", "Merge", "Road"}));
        QCOMPARE(VerbalFixture::pictureColour(panel, 1), VerbalFixture::colourOf(4));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);

        const QList<std::pair<QString, QString>> itemTwo{{"Road", "Verbal18.wav"},  {"Eat", "Verbal18.wav"},
                                                         {"Merge", "Verbal18.wav"}, {"Knife", "Verbal19.wav"},
                                                         {"Junction", "Verbal19.wav"}};
        for (const auto &[word, file] : itemTwo) {
            VerbalFixture::pressWord(panel, word);
            VerbalFixture::pressOk(panel);
            // Only the last sound is compared, since the word's own sound comes before the
            // feedback in the log.
            QCOMPARE(VerbalFixture::takeSounds().last(), file);
            QCOMPARE(Navigation::currentName(), QString("Form812"));
        }
        VerbalFixture::pressWord(panel, "Fork");
        VerbalFixture::pressOk(panel);
        QCOMPARE(VerbalFixture::takeSounds(), QStringList({"W0021.wav", "Verbal16.wav", "Verbal20.wav"}));
        QCOMPARE(Navigation::currentName(), QString("Form811"));
        QCOMPARE(VerbalFixture::screenChild<QLabel>("Label1(3)")->text(), QString("Verbal Reasoning"));
        // With this flag cleared, the same title card label leads on to Form813 instead of back to
        // the practice screen, as the click below shows.
        QVERIFY(!verbalState().InVerbalPractice);
        VerbalFixture::click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QString("Form813"));
    }

    // Item 1 answered right while the script runs: item 2 at once, the script's sounds go on.
    void answeredDuringTheScript()
    {
        toPractice();
        VerbalPracticeScreen *screen = practice();
        screen->Timer1_Timer();
        screen->timer2()->setEnabled(false);
        // Runs steps 0 to 20. The words appear at step 20, so this is the earliest point at which
        // one can be pressed.
        for (int i = 0; i <= 20; ++i)
            screen->Timer2_Timer();
        VerbalFixture::takeSounds();
        VerbalFixture::pressWord(screen->panel(), "Sweet");
        VerbalFixture::pressOk(screen->panel());
        QCOMPARE(VerbalFixture::takeSounds(), QStringList({"W0011.wav", "Verbal08.wav", "Verbal14.wav"}));
        QCOMPARE(verbalState().VerbalPracticeItem, 2);
        // Finishes the same 57 steps. The four sounds due at steps 23, 33, 45 and 55 must still
        // come, although item 1 is already answered.
        for (int i = 21; i < 57; ++i)
            screen->Timer2_Timer();
        QCOMPARE(VerbalFixture::takeSounds(),
                 QStringList({"Verbal04.wav", "Verbal05.wav", "Verbal06.wav", "Verbal07.wav"}));
        QStringList shown = VerbalFixture::captions(screen->panel());
        // The later script steps must not put item 1's words back over item 2.
        QVERIFY(shown.contains("Fork"));
    }

    // F4 leaves for the tests menu; the next start gives the demonstration again.
    void f4RepeatsTheDemonstration()
    {
        toPractice();
        throughDemonstration();
        VerbalFixture::pressWord(practice()->panel(), "Sweet");
        VerbalFixture::pressOk(practice()->panel());
        QTest::keyClick(practice(), Qt::Key_F4);
        VerbalFixture::settle();
        QCOMPARE(Navigation::currentName(), QString("Form42"));
        // Leaving by F4 keeps the flag set even though item 2 was reached, so the title card leads
        // to practice again and not past it.
        QVERIFY(verbalState().InVerbalPractice);
        toPractice();
        VerbalFixture::takeSounds();
        QCOMPARE(verbalState().VerbalPracticeItem, 1);
        // The panel starts without words although the earlier visit had shown them; the script
        // puts them up again at its own step.
        QVERIFY(practice()->panel()->wordButton(0)->Caption().isEmpty());
        practice()->Timer1_Timer();
        practice()->timer2()->setEnabled(false);
        practice()->Timer2_Timer();
        QCOMPARE(VerbalFixture::takeSounds(), QStringList{"Verbal01.wav"});
    }

    // A click or key during the feedback has no effect, not even afterwards.
    void inputDuringFeedbackIsDropped()
    {
        toPractice();
        throughDemonstration();
        VerbalItemPanel *panel = practice()->panel();
        VerbalFixture::pressWord(panel, "Sweet");
        VerbalFixture::pressOk(panel);
        // Sweet has moved the practice to item 2, and Fork is its right answer. The OK press that
        // sets off the closing sounds is left until the pause runs in real time.
        VerbalFixture::pressWord(panel, "Fork");
        VerbalFixture::takeSounds();
        // The second's pause between the two closing sounds in real time, with a word press and F4
        // made during it.
        kivo::Wait::setInstant(false);
        // Becomes null if the screen is destroyed, so the timer callback can tell whether it still
        // has a target.
        QPointer<VerbalPracticeScreen> screen = practice();
        bool duringPause = false;
        // Fires while pressOk() below is still waiting, 300 ms into the pause of a second. It has
        // to be set before that call, which returns only after the feedback.
        QTimer::singleShot(300, [&] {
            // Returning here leaves duringPause false, so the test fails instead of passing
            // without any input having been made during the pause.
            if (!screen || !kivo::InputGate::isHeld())
                return;
            duringPause = true;
            VerbalFixture::pressWord(panel, "Road");
            QTest::keyClick(screen, Qt::Key_F4);
        });
        VerbalFixture::pressOk(panel);
        // Back to instant waits, so that the pauses in later tests take no real time.
        kivo::Wait::setInstant(true);
        VerbalFixture::settle();
        QVERIFY(duringPause);
        // An accepted press on Road would have added its word sound to this list, and an accepted
        // F4 would have led to Form42. Both are checked after settle(), so input merely held back
        // until later would show too.
        QCOMPARE(VerbalFixture::takeSounds(), QStringList({"Verbal16.wav", "Verbal20.wav"}));
        QCOMPARE(Navigation::currentName(), QString("Form811"));
    }
};

// Supplies main() with the application object and runs the private slots as tests. The .moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(VerbalPracticeTest)
#include "tst_verbalpractice.moc"
