/*
 * Builds a row of three slots above a grid of nine syllables and moves syllables between them by
 * copying captions and hiding or showing buttons. The filled marks decide whether a slot can take
 * or give back a syllable, while the row checks read only the captions. display deals an item by
 * the shared RandomOrder, which must be drawn beforehand, and notes where the right syllables lie
 * for rowIsRight. Syllables and marks count from 1, buttons from 0.
 */
#include "assessment/wordconstruction/SyllableBoard.h"

#include "assessment/core/AssessmentLook.h"
#include "assessment/services/ItemBanks.h"
#include "assessment/services/Presentation.h"
#include "assessment/nonverbal/PictureButton.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QPushButton>

// The frame is the parent, so Qt deletes the board together with it.
SyllableBoard::SyllableBoard(QWidget *frame) : QObject(frame)
{
    m_topRow = new BubbleFrame(frame);
    m_topRow->setObjectName(QStringLiteral("bfrTopRow"));
    m_topRow->setBackColor(4210752);
    m_topRow->setGeometry(kivo::twipsRect(2760, 600, 9855, 1815));
    const std::array<int, 3> lefts{360, 3480, 6600};
    for (int i = 0; i < 3; ++i) {
        auto *slot = new QPushButton(m_topRow);
        slot->setObjectName(QStringLiteral("TopGrid(%1)").arg(i));
        slot->setGeometry(kivo::twipsRect(lefts[std::size_t(i)], 240, 2895, 1335));
        slot->setFont(kivo::windowsFont(QStringLiteral("Arial"), 48));
        // Clicking a slot must not take the keyboard focus away from the screen.
        slot->setFocusPolicy(Qt::NoFocus);
        slot->hide();
        connect(slot, &QPushButton::clicked, this, [this, i] { TopGrid_Click(i); });
        m_topGrid[std::size_t(i)] = slot;
    }

    m_grid = new BubbleFrame(frame);
    m_grid->setObjectName(QStringLiteral("bfrGrid"));
    m_grid->setBackColor(12582912);
    m_grid->setGeometry(kivo::twipsRect(2760, 6360, 9855, 4575));
    const std::array<int, 3> tops{240, 1680, 3120};
    for (int i = 0; i < 9; ++i) {
        auto *button = new QPushButton(m_grid);
        button->setObjectName(QStringLiteral("Matrix(%1)").arg(i));
        // Button 5 gets column 5 % 3 = 2 and row 5 / 3 = 1, so it sits at left 6600, top 1680.
        button->setGeometry(kivo::twipsRect(lefts[std::size_t(i % 3)], tops[std::size_t(i / 3)], 2895,
                                            i == 4 ? 1200 : 1215));
        button->setFont(kivo::windowsFont(QStringLiteral("Arial"), 36));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { Matrix_Click(i); });
        m_matrix[std::size_t(i)] = button;
    }

    m_arrow = new PictureButton(frame, "Image1", QStringLiteral("Submit"));
    m_arrow->setPicture(AssessmentLook::picture(QStringLiteral("Pictures/Screens/arrow.png")));
    m_arrow->setPressedPicture(AssessmentLook::picture(QStringLiteral("Pictures/Screens/arrow_pressed.png")));
    m_arrow->setGeometry(kivo::twipsRect(13920, 10080, 840, 840));
    connect(m_arrow, &QAbstractButton::clicked, this, &SyllableBoard::arrowClicked);
}

void SyllableBoard::display(const WordConstructionEntry &item)
{
    for (std::size_t k = 1; k <= 3; ++k) {
        // RandomOrder holds 1 to 9 and buttons count from 0: if RandomOrder[1] is 5, syllable 1
        // goes on button 4, the middle one, and 4 is remembered for it.
        const int index = RandomOrder[k] - 1;
        m_matrix[std::size_t(index)]->setText(item.Syllable[k]);
        m_syllableButton[k] = index;
    }
    // The six extras take the remaining places. RandomOrder has to be a permutation, or some
    // button would keep the caption of the previous item.
    for (std::size_t k = 1; k <= 6; ++k)
        m_matrix[std::size_t(RandomOrder[3 + k] - 1)]->setText(item.Extra[k]);
    // Also brings back the buttons hidden when their syllables were taken.
    for (QPushButton *button : m_matrix)
        button->show();
}

void SyllableBoard::clearSlots()
{
    for (std::size_t k = 1; k <= 3; ++k) {
        // Mark and caption are cleared together; a mark left set would keep Matrix_Click from
        // using the slot. The grid is not touched, so taken syllables return only with display.
        m_slotFilled[k] = false;
        m_topGrid[k - 1]->setText(QString());
    }
}

void SyllableBoard::showSlots()
{
    for (QPushButton *slot : m_topGrid) {
        slot->setStyleSheet(QStringLiteral("QPushButton { background-color: #ffff00; color: black; }"));
        slot->show();
    }
}

void SyllableBoard::hideSlots()
{
    for (QPushButton *slot : m_topGrid)
        slot->hide();
}

void SyllableBoard::hideGrid()
{
    for (QPushButton *button : m_matrix)
        button->hide();
}

void SyllableBoard::setSlotCaptions(const QString &first, const QString &second, const QString &third)
{
    m_topGrid[0]->setText(first);
    m_topGrid[1]->setText(second);
    m_topGrid[2]->setText(third);
    m_topGrid[0]->repaint();
}

void SyllableBoard::Matrix_Click(int index)
{
    if (!m_active)
        return;
    // Finds the leftmost free slot: with slots 1 and 3 filled the loop stops at target 1, the
    // middle slot.
    std::size_t target = 0;
    while (target < 3 && m_slotFilled[target + 1])
        ++target;
    if (target == 3)
        return; // the row is full: no syllable taken, no click
    QPushButton *button = m_matrix[std::size_t(index)];
    m_topGrid[target]->setText(button->text());
    m_slotFilled[target + 1] = true;
    // Hidden, not cleared: the caption is still needed to give the syllable back and to check the
    // row.
    button->hide();
    Play_Click_Sound();
}

void SyllableBoard::TopGrid_Click(int index)
{
    if (!m_active || !m_slotFilled[std::size_t(index) + 1])
        return;
    Play_Click_Sound();
    QPushButton *slot = m_topGrid[std::size_t(index)];
    // A slot does not remember which button filled it, so the button is found again by its text.
    for (QPushButton *button : m_matrix)
        if (button->text() == slot->text())
            button->show();
    // Cleared only after the search, which compares against this caption.
    slot->setText(QString());
    m_slotFilled[std::size_t(index) + 1] = false;
}

QString SyllableBoard::slotText(int index) const
{
    return m_topGrid[std::size_t(index)]->text();
}

QString SyllableBoard::row() const
{
    return slotText(0) + slotText(1) + slotText(2);
}

bool SyllableBoard::slotsEmpty() const
{
    // Looks at captions and not at marks, so texts put in by setSlotCaptions count as well.
    return slotText(0).isEmpty() && slotText(1).isEmpty() && slotText(2).isEmpty();
}

bool SyllableBoard::rowIsRight() const
{
    for (int k = 1; k <= 3; ++k)
        if (slotText(k - 1) != m_matrix[std::size_t(m_syllableButton[std::size_t(k)])]->text())
            return false;
    return true;
}
