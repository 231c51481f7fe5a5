#pragma once

#include <QColor>
#include <QList>

class QPushButton;
class QWidget;
struct WordRecognitionEntry;

// The twenty word buttons of the word recognition screens: five rows of four, Arial 24 pt, index =
// 4 x row + column from the top left. An item's five words go on five of them, in the places the
// last Make_Random_Order drew: its real word on RandomOrder(1) - 1, distractor k on
// RandomOrder(k + 1) - 1; the other fifteen stay hidden. The buttons take no keyboard focus, so no
// key ever answers an item and none carries a focus mark.
class WordButtons
{
public:
    // Rows 840 twips apart from firstTop.
    WordButtons(QWidget *frame, int firstTop);

    QPushButton *at(int index) const { return m_buttons.at(index); }
    int count() const { return int(m_buttons.size()); }

    // Hide_Words: every button hidden and repainted.
    void hideAll();
    // The item's words on the drawn places; only those five shown.
    void show(const WordRecognitionEntry &item);
    // The button whose place RandomOrder(1) drew: the real word's.
    static int targetIndex();

    // A button's back colour (the flash of the right word).
    static void setBackColour(QPushButton *button, const QColor &colour);
    static QColor backColour(const QPushButton *button);
    // The system's button face colour.
    static QColor buttonFace();

private:
    QList<QPushButton *> m_buttons;
};
