/*
 * Edits one person's comment in a modal box against a CommentState that the caller owns. Opening
 * copies the stored text into the box; Undo and Clear change the box alone, and only OK writes the
 * text back and may set the changed flag. The text box cuts typed or pasted input at its limit,
 * while text put in by the program passes uncut. OK also raises the flag that lets the window
 * close.
 */
#include "admin/reports/CommentEditor.h"

#include "admin/core/AdminLook.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/CenterObject.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextCursor>

LimitedTextBox::LimitedTextBox(int maxLength, QWidget *parent)
    : kivo::MultiLineTextBox(parent), m_maxLength(maxLength)
{
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextBox::trimInput);
}

void LimitedTextBox::setProgramText(const QString &text)
{
    // setPlainText emits textChanged before it returns, so the flag must be up around it, or
    // trimInput would cut a long stored comment.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    moveCursor(QTextCursor::End);
}

// Typing and pasting leave the cursor after what came in: what went beyond the limit is taken
// off there, so the text as it was stays whole.
void LimitedTextBox::trimInput()
{
    if (m_settingText)
        return;
    // characterCount() includes the document's closing paragraph mark, hence the 1. With a limit
    // of 2000, pasting 10 characters into 1995 gives 2005: the excess is 5, and the last 5 pasted
    // are removed.
    const int excess = document()->characterCount() - 1 - m_maxLength;
    if (excess <= 0)
        return;
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    if (end < excess)
        return; // not an insertion at the cursor
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

CommentEditor::CommentEditor(CommentState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Administrator's Optional Comment Field"));
    // A fixed border without the control box, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00FFFFFF));
    setPalette(p);
    setFixedSize(kivo::twipsSize(9645, 6660));

    QLabel *label1 = AdminLook::label(this, "Label1",
                                      QStringLiteral("Please enter your comment below. This will be printed in the "
                                                     "lower half of this person's individual report."),
                                      240, 120, 9135, 255);
    AdminLook::style(label1, QStringLiteral("MS Sans Serif"), 8.25, 0x00000000);

    m_text1 = new LimitedTextBox(MaxCommentLength, this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(kivo::twipsRect(240, 480, 9135, 5055));
    m_text1->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25, true));
    QPalette tp = m_text1->palette();
    tp.setColor(QPalette::Base, kivo::oleColor(0x00C0FFFF));
    tp.setColor(QPalette::Text, QColor(0, 0, 0));
    m_text1->setPalette(tp);
    m_text1->setAccessibleName(QStringLiteral("Comment"));

    HotLabel *clear = AdminLook::button(this, "HotLabel3", QStringLiteral("Clear"), 240, 5760, 12, 100,
                                        QStringLiteral("Pictures/Buttons/32/cancel.png"));
    HotLabel *undo = AdminLook::button(this, "HotLabel2", QStringLiteral("Undo"), 4320, 5760, 12, 100,
                                       QStringLiteral("Pictures/Buttons/32/undo.png"));
    HotLabel *ok = AdminLook::button(this, "HotLabel1", QStringLiteral("OK"), 8280, 5760, 12, 100,
                                     QStringLiteral("Pictures/Buttons/32/ok.png"));
    connect(ok, &HotLabel::Click, this, &CommentEditor::HotLabel1_Click);
    connect(undo, &HotLabel::Click, this, &CommentEditor::HotLabel2_Click);
    connect(clear, &HotLabel::Click, this, &CommentEditor::HotLabel3_Click);

    // Load.
    kivo::centerObject(this);
    // The flag speaks for this opening only, so a change left from an earlier one is cleared.
    m_state.CommentChanged = false;
    m_text1->setProgramText(m_state.CommentText);
    m_text1->setFocus();
}

void CommentEditor::HotLabel1_Click()
{
    const QString text = m_text1->toPlainText();
    // Compared before the state is overwritten, or a change could not be seen. Text edited and
    // then put back as it was leaves the flag false.
    if (text != m_state.CommentText)
        m_state.CommentChanged = true;
    m_state.CommentText = text;
    // Must be true before accept(), since closeEvent ignores a close while it is false.
    m_closing = true;
    accept();
}

// The state keeps the text from the opening until OK, so this drops the edits made since then, a
// Clear included.
void CommentEditor::HotLabel2_Click()
{
    m_text1->setProgramText(m_state.CommentText);
}

void CommentEditor::HotLabel3_Click()
{
    m_text1->setProgramText(QString());
}

// Escape does nothing: only "OK" closes the editor.
void CommentEditor::reject() {}

// A close asked for by the window system arrives here and not as an Escape key, so it needs its
// own refusal.
void CommentEditor::closeEvent(QCloseEvent *event)
{
    if (m_closing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}
