// Pasting into the comment editor on a real X server where nothing has been copied yet, the state
// of every fresh login: a paste of nothing inserts nothing and the editor goes on; a paste of text
// is cut at the comment's limit.
#include "admin/reports/CommentEditor.h"
#include "XWindowState.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

class CommentPasteTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(xwindow::connection());
    }

    void pasteOfNothingLeavesTheTypedText_data()
    {
        QTest::addColumn<QString>("paste");
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Shift+Insert") << "Shift+Insert";
        QTest::newRow("middle button") << "middle button";
    }
    void pasteOfNothingLeavesTheTypedText()
    {
        QFETCH(QString, paste);
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData(
            paste == "middle button" ? QClipboard::Selection : QClipboard::Clipboard);
        QVERIFY(!clipboard || clipboard->formats().isEmpty()); // nothing copied on this display

        CommentState state;
        CommentEditor editor(state);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        LimitedTextBox *text = editor.text1();
        QTest::keyClicks(text, "abc");
        if (paste == "Ctrl+V")
            QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        else if (paste == "Shift+Insert")
            QTest::keyClick(text, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::mouseClick(text->viewport(), Qt::MiddleButton, {}, QPoint(20, 10));
        QCOMPARE(text->toPlainText(), QStringLiteral("abc"));
        text->moveCursor(QTextCursor::End); // the middle button puts the cursor where it was pressed
        QTest::keyClicks(text, "d");
        QCOMPARE(text->toPlainText(), QStringLiteral("abcd"));
        editor.HotLabel1_Click(); // OK
        QCOMPARE(state.CommentText, QStringLiteral("abcd"));
        QVERIFY(state.CommentChanged);
    }

    // Runs last: it leaves text on the clipboard until it clears it.
    void pasteOfTextIsCutAtTheLimit()
    {
        CommentState state{QString(1998, QLatin1Char('a')), false};
        CommentEditor editor(state);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        LimitedTextBox *text = editor.text1();
        QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("XYZ"));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), QString(1998, QLatin1Char('a')) + QStringLiteral("XY"));
        editor.HotLabel1_Click();
        QCOMPARE(state.CommentText.size(), 2000);
        QVERIFY(state.CommentText.endsWith(QStringLiteral("aXY")));
        QGuiApplication::clipboard()->clear();
    }
};

QTEST_MAIN(CommentPasteTest)
#include "tst_commentpaste.moc"
