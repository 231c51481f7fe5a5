#pragma once

#include "platform/MultiLineTextBox.h"

#include <QDialog>

// The comment of the person shown on the results page, and whether the editor changed it.
struct CommentState
{
    QString CommentText;          // up to 2000 characters, empty when none
    bool CommentChanged = false;
};

// A multi-line text box that takes at most maxLength characters from the keyboard or a paste:
// what would go beyond is refused. Text set by the program is kept whole.
class LimitedTextBox : public kivo::MultiLineTextBox
{
    Q_OBJECT

public:
    explicit LimitedTextBox(int maxLength, QWidget *parent = nullptr);
    void setProgramText(const QString &text);

private:
    void trimInput();

    int m_maxLength;
    bool m_settingText = false;
};

// The administrator's optional comment on a person: edited here, stored by the results page and
// printed on the individual report. Closes only by "OK".
class CommentEditor : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxCommentLength = 2000;

    explicit CommentEditor(CommentState &state, QWidget *parent = nullptr);

    void HotLabel1_Click(); // OK
    void HotLabel2_Click(); // Undo
    void HotLabel3_Click(); // Clear

    LimitedTextBox *text1() const { return m_text1; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    CommentState &m_state;
    LimitedTextBox *m_text1;
    bool m_closing = false;
};
