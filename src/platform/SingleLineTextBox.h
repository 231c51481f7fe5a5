#pragma once

#include <QLineEdit>

namespace kivo {

// The single-line text box that users type into. What a paste (the keys, the context menu, the
// middle button) or a drop brings in arrives as one line, as nobody could type it otherwise: each
// line break (CR LF counting as one) and each other control character, a tab say, becomes a space.
// A paste of nothing (an empty clipboard or selection, as on a desktop where nothing has been
// copied yet) changes nothing, where Qt's own box would delete the selected text.
class SingleLineTextBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit SingleLineTextBox(QWidget *parent = nullptr);

    // Gives a box that Qt's own dialogs make (the input box's) the same pastes and drops.
    static void adopt(QLineEdit *box);

    // The text as a paste or a drop brings it in.
    static QString oneLine(const QString &text);
};

} // namespace kivo
