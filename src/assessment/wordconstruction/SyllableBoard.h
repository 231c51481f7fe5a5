#pragma once

#include <QObject>
#include <QString>

#include <array>

class BubbleFrame;
class PictureButton;
class QPushButton;
struct WordConstructionEntry;

// The answer row and the syllable grid of word construction, with the arrow that submits the row;
// the practice and the test screen build their answers on it in the same way.
//
// The row is three slots (TopGrid(0..2)) in a dark-grey bubble frame at the top of the screen's
// frame; the grid nine syllable buttons (Matrix(0..8), three rows of three) in a dark-blue one
// below. A syllable clicked goes into the leftmost empty slot and leaves the grid, with the click
// sound; with all three slots filled the click does nothing. A filled slot clicked gives its
// syllable back to the grid (every grid button of that text shows again), with the click sound.
// Clicks count only while the board is active.
class SyllableBoard : public QObject
{
    Q_OBJECT

public:
    // Builds the row, the grid and the arrow inside `frame` (a screen's Frame1), all hidden but the
    // two bubble frames and the arrow.
    explicit SyllableBoard(QWidget *frame);

    // Item n on the grid: its syllables on RandomOrder(1..3), its extras on RandomOrder(4..9), all
    // nine shown; SyllableButton(k) is the grid button that holds syllable k.
    void display(const WordConstructionEntry &item);
    // Slots empty (and not filled).
    void clearSlots();
    void showSlots();
    void hideSlots();
    void hideGrid();
    // The captions of the three slots, as the right answer is shown after a wrong one; the grid and
    // the filled marks stay as they are.
    void setSlotCaptions(const QString &first, const QString &second, const QString &third);

    void setActive(bool on) { m_active = on; }
    bool isActive() const { return m_active; }

    void Matrix_Click(int index);
    void TopGrid_Click(int index);

    QString slotText(int index) const;
    // The three slot captions joined, left to right.
    QString row() const;
    bool slotsEmpty() const;
    // Every slot k holds the caption of the grid button of syllable k.
    bool rowIsRight() const;
    int SyllableButton(int k) const { return m_syllableButton[std::size_t(k)]; }
    bool SlotFilled(int k) const { return m_slotFilled[std::size_t(k)]; }

    QPushButton *slotButton(int index) const { return m_topGrid[std::size_t(index)]; }
    QPushButton *gridButton(int index) const { return m_matrix[std::size_t(index)]; }
    PictureButton *arrow() const { return m_arrow; }

signals:
    void arrowClicked();

private:
    BubbleFrame *m_topRow = nullptr;
    BubbleFrame *m_grid = nullptr;
    std::array<QPushButton *, 3> m_topGrid{};
    std::array<QPushButton *, 9> m_matrix{};
    PictureButton *m_arrow = nullptr;
    std::array<int, 4> m_syllableButton{}; // 1..3
    std::array<bool, 4> m_slotFilled{};    // 1..3
    bool m_active = false;
};
