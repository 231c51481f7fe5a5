// Pasting and dropping into the single-line boxes on a real X server, where nothing has been copied
// yet at first: a paste of nothing leaves the selected text; pasted or dropped line breaks and tabs
// arrive as blanks, whichever way the text comes in, also in the program's input and password boxes.
#include "platform/Prompt.h"
#include "platform/SingleLineTextBox.h"
#include "XWindowState.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

using namespace kivo;

namespace {

// The sample mixes a bare line feed, a CR LF pair and a tab. The pair has to give one blank, not
// two, so the expected text below has exactly three blanks in its 21 characters.
const QString kPasted = QStringLiteral("Paste\nline2\r\nline3\ttab");
const QString kOneLine = QStringLiteral("Paste line2 line3 tab");

// Pastes into the box one way a user can.
void pasteBy(const QString &way, QLineEdit *box)
{
    if (way == "Ctrl+V") {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "Shift+Insert") {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == "menu") {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(box, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A QVERIFY that fails in this helper by default returns from the helper alone: the
        // failure is recorded, but the calling test runs on to its own comparisons. The menu is
        // looked up as the active popup, so it must still be open when sendEvent() returns.
        QVERIFY(menu);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            // Only the start of the text is compared, because Qt appends the shortcut to the label
            // after a tab.
            if (action->text().startsWith(QStringLiteral("&Paste")))
                paste = action;
        }
        QVERIFY(paste);
        if (paste->isEnabled()) // a greyed Paste cannot be clicked
            paste->trigger();
        // Triggering the action from code does not close the popup, and an open popup would take
        // the input that the test sends next.
        menu->close();
    } else if (way == "middle button") {
        // On X11 the middle button pastes the primary selection where it is clicked. A point at
        // the right edge puts the cursor behind the last character.
        QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(box->width() - 2, box->height() / 2));
    } else {
        QFAIL("no such way");
    }
}

QStringList ways()
{
    // The names serve twice, as data row names and as the strings that pasteBy() compares, so a
    // new way needs a branch there too.
    return {"Ctrl+V", "Shift+Insert", "menu", "middle button"};
}

} // namespace

class SingleLinePasteTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The middle button row reads the selection, which is separate from the clipboard that the
        // other three ways read.
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    }

    // Runs first, while nothing has been copied on this display.
    void pasteOfNothingLeavesTheSelection_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : ways())
            QTest::newRow(qPrintable(way)) << way;
    }
    void pasteOfNothingLeavesTheSelection()
    {
        QFETCH(QString, way);
        // Both modes are checked because the rows read different ones. Qt Test runs the slots in
        // the order they are declared, so this test has to stay ahead of those that fill the
        // clipboard.
        for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
            QVERIFY(!data || data->formats().isEmpty()); // nothing copied on this display
        }
        SingleLineTextBox box;
        box.setText(QStringLiteral("Brown"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.selectAll();
        pasteBy(way, &box);
        QCOMPARE(box.text(), QStringLiteral("Brown"));
        // End drops the selection, so the typed letter is appended. With "Brown" still selected it
        // would replace the name and leave just "e".
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClicks(&box, "e");
        QCOMPARE(box.text(), QStringLiteral("Browne"));
    }

    void pastedLinesArriveAsOneLine_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : ways())
            QTest::newRow(qPrintable(way)) << way;
    }
    void pastedLinesArriveAsOneLine()
    {
        QFETCH(QString, way);
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QClipboard::Mode mode = way == "middle button" ? QClipboard::Selection : QClipboard::Clipboard;
        clipboard->setText(kPasted, mode);
        // The X server hands over the clipboard through events, so the text is polled until it can
        // be read back.
        QTRY_COMPARE(clipboard->text(mode), kPasted);
        SingleLineTextBox box;
        // "Mr " and the 21 pasted characters make 24. The limit of 20 keeps "Mr Paste line2 line3"
        // and cuts the last blank and "tab".
        box.setMaxLength(20);
        box.setText(QStringLiteral("Mr "));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.end(false);
        pasteBy(way, &box);
        QCOMPARE(box.text(), (QStringLiteral("Mr ") + kOneLine).left(20)); // the box's limit holds
        // Emptied so that the next row's wait for the clipboard cannot be satisfied by this row's
        // text.
        clipboard->clear(mode);
    }

    void droppedLinesArriveAsOneLine()
    {
        SingleLineTextBox box;
        box.setText(QStringLiteral("Mr "));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The events keep only a pointer to this object, so it has to outlive both of them.
        QMimeData data;
        data.setText(kPasted);
        const QPoint at(box.width() - 2, box.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(box.text(), QStringLiteral("Mr ") + kOneLine);
    }

    // The program's own input and password boxes, which Qt's input dialog makes.
    void inputBoxesTakeOneLine_data()
    {
        QTest::addColumn<bool>("password");
        QTest::newRow("input") << false;
        QTest::newRow("password") << true;
    }
    void inputBoxesTakeOneLine()
    {
        QFETCH(bool, password);
        Prompt::setScripted(false);
        QGuiApplication::clipboard()->setText(kPasted);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), kPasted);
        // The prompt call below does not return until its dialog is answered, so the answer has to
        // come from a timer that fires inside the dialog's own event loop. It must be running
        // before the call.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, [&answer] {
            QWidget *box = QApplication::activeModalWidget();
            QLineEdit *entry = box ? box->findChild<QLineEdit *>() : nullptr;
            if (!entry || !entry->isVisible())
                return;
            // Stopped before typing, so that no later tick pastes into the box a second time.
            answer.stop();
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(entry, Qt::Key_Return);
        });
        answer.start();
        const std::optional<QString> entered = password ? Prompt::password(QStringLiteral("Please enter your password"))
                                                        : Prompt::input(QStringLiteral("Surname"));
        // Comparing optionals also catches a cancelled dialog: an empty optional differs from
        // every string.
        QCOMPARE(entered, std::optional<QString>(kOneLine));
        Prompt::setScripted(true);
        QGuiApplication::clipboard()->clear();
    }
};

QTEST_MAIN(SingleLinePasteTest)
#include "tst_singlelinepaste.moc"
