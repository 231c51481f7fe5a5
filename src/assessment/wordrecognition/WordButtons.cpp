/*
 * Creates a fixed grid of buttons and puts an item's five words on places drawn at random. The
 * draw itself is the shared RandomOrder array, which show and targetIndex both read. A caller
 * therefore draws first, then shows, and asks for the target before anything draws again.
 */
#include "assessment/wordrecognition/WordButtons.h"

#include "assessment/services/ItemBanks.h"
#include "assessment/services/Presentation.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>

namespace {
// Columns are 2880 apart and a button is 2775 wide, which leaves a gap of 105.
constexpr int Lefts[] = {1920, 4800, 7680, 10560};
constexpr int RowStep = 840;
constexpr int ButtonWidth = 2775;
constexpr int ButtonHeight = 735;
} // namespace

WordButtons::WordButtons(QWidget *frame, int firstTop)
{
    for (int index = 0; index < 20; ++index) {
        auto *button = new QPushButton(frame);
        button->setObjectName(QStringLiteral("ResponseButton(%1)").arg(index));
        // Index 6 is column 2 of row 1, so its left is 7680 and its top firstTop + 840.
        button->setGeometry(kivo::twipsRect(Lefts[index % 4], firstTop + RowStep * (index / 4), ButtonWidth,
                                            ButtonHeight));
        button->setFont(kivo::windowsFont(QStringLiteral("Arial"), 24));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        setBackColour(button, buttonFace());
        button->hide();
        m_buttons.append(button);
    }
}

void WordButtons::hideAll()
{
    for (QPushButton *button : m_buttons) {
        button->hide();
        button->repaint();
    }
}

void WordButtons::show(const WordRecognitionEntry &item)
{
    // Places count from 1 and buttons from 0: a draw of 7 puts the real word on button 6.
    m_buttons.at(RandomOrder[1] - 1)->setText(item.TargetWord);
    for (int k = 1; k <= 4; ++k)
        m_buttons.at(RandomOrder[std::size_t(k + 1)] - 1)->setText(item.Distractor[std::size_t(k)]);
    for (int j = 1; j <= 20; ++j) {
        // Visibility is set for each button, so places used by the item before are hidden again.
        bool drawn = false;
        for (int k = 1; k <= 5; ++k)
            drawn = drawn || RandomOrder[std::size_t(k)] == j;
        m_buttons.at(j - 1)->setVisible(drawn);
    }
}

int WordButtons::targetIndex()
{
    return RandomOrder[1] - 1;
}

void WordButtons::setBackColour(QPushButton *button, const QColor &colour)
{
    // The colour is also kept as a property, which backColour reads instead of taking the style
    // sheet apart.
    button->setProperty("backColour", colour);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #808080; }")
                              .arg(colour.name()));
}

QColor WordButtons::backColour(const QPushButton *button)
{
    return button->property("backColour").value<QColor>();
}

QColor WordButtons::buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}
