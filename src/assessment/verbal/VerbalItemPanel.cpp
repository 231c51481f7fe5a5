/*
 * Builds and runs the face of one verbal item: two pictures, six word buttons and an OK button.
 * Pictures, sounds and captions are filled by separate calls that read the item bank and word
 * order from verbalState(). A click on a word moves the red highlight and the selection index
 * together, and chosenWord() turns that index back into the caption. The panel does not judge the
 * answer.
 */
#include "assessment/verbal/VerbalItemPanel.h"

#include "assessment/core/AssessmentState.h"
#include "assessment/verbal/SoundWordButton.h"
#include "assessment/verbal/VerbalItems.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// OLE colours hold blue in the high byte and red in the low one, so 0x000000FF is red and
// 0x00800000 is a dark blue.
constexpr quint32 Navy = 0x00800000;
constexpr quint32 DarkGrey = 0x00404040;
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 Black = 0x00000000;
constexpr quint32 Red = 0x000000FF;

void fill(QWidget *widget, quint32 ole)
{
    // Without this, Qt would not paint a plain child widget's Window colour, and the palette
    // change would not show.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kivo::oleColor(ole));
    widget->setPalette(palette);
}

QLabel *pictureBox(QWidget *parent, const char *name, int left)
{
    auto *box = new QLabel(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kivo::twipsRect(left, 360, 5700, 3795));
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop); // shown from the top-left corner, not scaled
    fill(box, Navy);
    return box;
}

// A file of the program folder as a style-sheet url.
QString programFile(const char *relativePath)
{
    return QDir(assessmentState().programFolder).filePath(QString::fromLatin1(relativePath));
}

} // namespace

VerbalItemPanel::VerbalItemPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::NoFrame);
    resize(kivo::twipsSize(15360, 11520));
    fill(this, 0x00FFBA6A);

    m_picture1 = pictureBox(this, "Picture1", 360);
    m_picture2 = pictureBox(this, "Picture2", 9300);

    auto *shape = new QWidget(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(kivo::twipsRect(5700, 4920, 3975, 5895));
    fill(shape, DarkGrey);

    for (int k = 0; k < 6; ++k) {
        auto *button = new SoundWordButton(this, QStringLiteral("BtnEnh2(%1)").arg(k));
        // Tops lie 960 twips apart, from 5160 for button 0 to 9960 for button 5. That last one
        // ends at 10575, inside the grey shape, which ends at 10815; more or taller buttons need a
        // taller shape.
        button->setGeometry(kivo::twipsRect(5940, 5160 + 960 * k, 3495, 615));
        connect(button, &QAbstractButton::clicked, this, [this, k] { BtnEnh2_Click(k); });
        m_words[std::size_t(k)] = button;
    }

    // Image9: the normal look (Image11), and the pressed look (Image10) while the mouse is down.
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Image9"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_ok->setGeometry(kivo::twipsRect(12840, 10080, 1920, 840));
    // The quotes keep a folder name with spaces in one piece. Both paths go into a single arg
    // call, so a "%2" within the first path is not taken for a placeholder.
    m_ok->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(\"%1\"); }"
                                       "QPushButton:pressed { border-image: url(\"%2\"); }")
                            .arg(programFile("Pictures/Screens/ok.png"), programFile("Pictures/Screens/ok_pressed.png")));
    connect(m_ok, &QPushButton::clicked, this, &VerbalItemPanel::Image9_Click);
}

// Only the colours go back to normal; the selection index is a separate field and is not changed
// here.
void VerbalItemPanel::Reset_Word_Buttons()
{
    for (SoundWordButton *button : m_words) {
        button->setBackColor(White);
        button->setForeColor(Black);
        button->Refresh();
    }
}

void VerbalItemPanel::Show_Item_Pictures(int n)
{
    // n indexes the bank's arrays directly and is not checked, so the caller must pass an item
    // that the bank holds.
    const VerbalBank &bank = verbalState().bank;
    const QString &images = assessmentState().imageConnectionString;
    // A null image gives a null pixmap, which leaves the navy box empty.
    m_picture1->setPixmap(QPixmap::fromImage(fetchVerbalPicture(images, bank.PictureID1[std::size_t(n)])));
    m_picture2->setPixmap(QPixmap::fromImage(fetchVerbalPicture(images, bank.PictureID2[std::size_t(n)])));
}

void VerbalItemPanel::Set_Word_Sounds(int n)
{
    // WordOrder is counted from 1 and the buttons from 0: if WordOrder[1] is 4, the top button
    // speaks word 4. Show_Item_Words uses the same mapping, so the order must not change between
    // the two calls, or a button would speak a word other than the one it shows.
    const VerbalState &v = verbalState();
    for (std::size_t k = 0; k < m_words.size(); ++k)
        m_words[k]->setSoundDown(v.SoundFolder + wordSoundName(n, v.WordOrder[k + 1]));
}

void VerbalItemPanel::Show_Item_Words(int n)
{
    const VerbalState &v = verbalState();
    for (std::size_t k = 0; k < m_words.size(); ++k) {
        m_words[k]->setCaption(v.bank.word(n, v.WordOrder[k + 1]));
        m_words[k]->Refresh();
    }
}

void VerbalItemPanel::BtnEnh2_Click(int index)
{
    // A second click on the chosen word leaves it chosen; a choice can be moved but not taken back
    // by clicking.
    if (index == m_wordSelection)
        return;
    // A negative index means that no word is chosen yet. With word 2 chosen and word 4 clicked,
    // button 2 turns white again before button 4 turns red, so one word at most is highlighted.
    if (m_wordSelection >= 0) {
        SoundWordButton *before = m_words[std::size_t(m_wordSelection)];
        before->setBackColor(White);
        before->setForeColor(Black);
        before->Refresh();
    }
    SoundWordButton *chosen = m_words[std::size_t(index)];
    chosen->setBackColor(Red);
    chosen->setForeColor(White);
    m_wordSelection = index;
    chosen->Refresh();
}

QString VerbalItemPanel::chosenWord() const
{
    // Reads the caption on the button now, so it must be called before the next item's words are
    // shown. With no choice the result is a null string.
    return m_wordSelection < 0 ? QString() : m_words[std::size_t(m_wordSelection)]->Caption();
}
