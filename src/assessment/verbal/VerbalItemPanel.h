#pragma once

#include <QFrame>

#include <array>

class QLabel;
class QPushButton;
class SoundWordButton;

// The verbal reasoning item panel that the practice and the test screen both show (Frame1, light
// blue, 15360 x 11520 twips): the item's two pictures, the six word buttons on their dark panel
// and OK. It keeps the chosen word (WordSelection, -1 for none) and fills itself from
// verbalState(): pictures, words in WordOrder and their sounds.
class VerbalItemPanel : public QFrame
{
    Q_OBJECT

public:
    explicit VerbalItemPanel(QWidget *parent = nullptr);

    // Every word button black on white, none chosen in look.
    void Reset_Word_Buttons();
    // Item n's two pictures; a picture that cannot be fetched leaves its box empty.
    void Show_Item_Pictures(int n);
    // Item n's word sounds on the buttons, in WordOrder.
    void Set_Word_Sounds(int n);
    // Item n's words on the buttons, in WordOrder, each redrawn.
    void Show_Item_Words(int n);
    // A press on word button i: it becomes the chosen word, white on red; the one chosen before
    // goes back to black on white.
    void BtnEnh2_Click(int index);

    int WordSelection() const { return m_wordSelection; }
    void setWordSelection(int index) { m_wordSelection = index; }
    // The caption of the chosen button (empty when none is chosen).
    QString chosenWord() const;

    SoundWordButton *wordButton(int index) const { return m_words[std::size_t(index)]; }
    QLabel *picture(int index) const { return index == 0 ? m_picture1 : m_picture2; }
    QPushButton *okButton() const { return m_ok; }

signals:
    // OK (Image9) was clicked.
    void Image9_Click();

private:
    QLabel *m_picture1 = nullptr;
    QLabel *m_picture2 = nullptr;
    std::array<SoundWordButton *, 6> m_words{};
    QPushButton *m_ok = nullptr;
    int m_wordSelection = -1;
};
