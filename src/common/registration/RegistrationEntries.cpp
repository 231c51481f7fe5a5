/*
 * Builds the shared entry widgets on a screen, guides the keyboard through the name boxes and
 * saves the entered person. The name boxes start disabled; clearForNewPerson opens them and
 * populateDateLists fills the date lists through the DobPicker. A screen then asks detailsMissing
 * and confirmSave before it calls save. The save draws an ID from the typed names, writes the
 * person and reports its steps to the bar. The hidden texts carry the gender and date of birth as
 * the strings other code reads through the accessors.
 */
#include "common/registration/RegistrationEntries.h"

#include "common/DbTask.h"
#include "common/people/UserId.h"
#include "common/pickers/DobPicker.h"
#include "common/screens/ScreenParts.h"
#include "platform/Fonts.h"
#include "platform/Prompt.h"
#include "platform/ScreenBase.h"
#include "platform/Twips.h"
#include "platform/db/Connection.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr int kBarStepTwips = 864; // five steps fill the 4320-twip track
// People.Surname and People.Forename hold up to 50 characters.
constexpr int kNameLength = 50;

using namespace kivo::ScreenParts;

} // namespace

// Each widget gets a parent here, and Qt deletes it with that parent; the member pointers do not
// own anything. This object itself belongs to the screen.
RegistrationEntries::RegistrationEntries(kivo::ScreenBase *screen, QGroupBox *entryFrame, QWidget *screenFrame,
                                         const Layout &layout)
    : QObject(screen)
{
    QLabel *label2 = label(entryFrame, "Label2", QStringLiteral("Surname:"), 480, 720, 1200, 360);
    QLabel *label3 = label(entryFrame, "Label3", QStringLiteral("Forename(s):"), 120, 1440, 1560, 360);
    QLabel *label8 = label(entryFrame, "Label8", QStringLiteral("Date of birth:"), 120, 2280, layout.dobLabelWidth, 360);
    m_label1 = label(entryFrame, "Label1", QStringLiteral("Gender:"), 5460, 2280, 900, 360);
    for (QLabel *l : {label2, label3, label8, m_label1})
        style(l, QStringLiteral("Verdana"), 9.75, 0x00000000);

    m_text3 = textBox(entryFrame, "Text3", 1680, 720, 5955, 360);
    m_text4 = textBox(entryFrame, "Text4", 1680, 1440, 5955, 360);
    nameByLabel(m_text3, label2);
    nameByLabel(m_text4, label3);
    m_text3->setMaxLength(kNameLength);
    m_text4->setMaxLength(kNameLength);
    m_combo2 = list(entryFrame, "Combo2", layout.dayLeft, 2280, 735);
    m_combo3 = list(entryFrame, "Combo3", layout.monthLeft, 2280, 1575);
    // The toolkit's drop-down button is wider than the lists were designed for: the year list
    // is 300 twips wider so that a whole year shows.
    m_combo4 = list(entryFrame, "Combo4", layout.yearLeft, 2280, 975 + 300);
    m_combo5 = list(entryFrame, "Combo5", layout.genderLeft, 2280, layout.genderWidth);

    // The track is created before the bar because later siblings lie on top. Both share the same
    // corner, and the bar starts as a sliver that barStep widens.
    m_shape1 = shape(screenFrame, "Shape1", layout.barLeft, layout.barTop, 4320, 255, layout.barTrackColour);
    m_shape2 = shape(screenFrame, "Shape2", layout.barLeft, layout.barTop, 15, 255, 0x000000FF);

    // The hidden gender and date-of-birth texts lie outside the visible area.
    m_text5 = textBox(screenFrame, "Text5", -3000, -3000, 600, 285);
    m_text2 = textBox(screenFrame, "Text2", -3000, -3000, 1200, 285);
    m_text5->hide();
    m_text2->hide();

    // Must follow the five widgets it is given, as it connects to their signals at once. It fills
    // no list by itself.
    m_picker = new DobPicker(m_combo2, m_combo3, m_combo4, m_combo5, m_text5, this);

    // Typing is possible only after clearForNewPerson has enabled the boxes.
    m_text3->setEnabled(false);
    m_text4->setEnabled(false);

    screen->setHint(label2, QStringLiteral("Enter your last name(s) in the upper box"));
    screen->setHint(m_text3, QStringLiteral("Enter your last name(s) in the upper box"));
    screen->setHint(label3, QStringLiteral("Enter your first name(s) in the second box down"));
    screen->setHint(m_text4, QStringLiteral("Enter your first name(s) in the second box down"));
    screen->setHint(label8, QStringLiteral("Create your date of birth using the three drop down lists"));

    m_text3->installEventFilter(this);
    m_text4->installEventFilter(this);
}

// Watches the two name boxes: Enter moves from surname to forename and on to the day list.
// Returning true consumes the key, so neither the box nor its parents see it; other events pass
// through.
bool RegistrationEntries::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Entering a name box selects its whole text, after Qt's own handling of the focus.
        if (watched == m_text3 || watched == m_text4) {
            auto *box = static_cast<QLineEdit *>(watched);
            // A zero timer runs once the current event is finished, when a mouse click's focus
            // change can no longer be overtaken by this call. With the box as context, the call is
            // dropped if the box is deleted first.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_text3) {
                m_text4->setFocus();
                return true;
            }
            if (watched == m_text4) {
                m_combo2->setFocus();
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void RegistrationEntries::clearForNewPerson()
{
    for (QLineEdit *box : {m_text3, m_text4, m_text5}) {
        box->setEnabled(true);
        box->clear();
    }
    // Has to come after the loop, which also empties the hidden gender text; this sets it to "M"
    // again.
    m_picker->Set_Sex_Combo();
}

void RegistrationEntries::populateDateLists()
{
    // The days come first, so that the month list's signal for January finds 31 entries and keeps
    // day 1 chosen.
    m_picker->Populate_Date_List(31, 1);
    m_picker->Populate_Months_List();
    m_picker->Populate_Year_List();
}

bool RegistrationEntries::detailsMissing() const
{
    // The gender text is written by the DobPicker, not typed, so it needs no trimming.
    return m_text3->text().trimmed().isEmpty() || m_text4->text().trimmed().isEmpty() || m_text5->text().isEmpty();
}

void RegistrationEntries::warnIncomplete()
{
    kivo::Prompt::message(QStringLiteral("All fields should be completed."), kivo::PromptButtons::Ok,
                          kivo::PromptIcon::Critical, QStringLiteral("Personal details incomplete"));
}

bool RegistrationEntries::confirmSave()
{
    // Stored before the question, so the text is current whatever the answer.
    m_text2->setText(m_picker->dateOfBirthText());
    return kivo::Prompt::message(QStringLiteral("Do you wish to save these details ?"), kivo::PromptButtons::YesNo,
                                 kivo::PromptIcon::Question, QStringLiteral("Saving"))
           == kivo::PromptAnswer::Yes;
}

void RegistrationEntries::showBar()
{
    m_shape1->show();
    m_shape2->show();
}

void RegistrationEntries::hideBar()
{
    m_shape1->hide();
    m_shape2->hide();
}

void RegistrationEntries::barStep(int steps)
{
    // Step 3, for example, is 3 * 864 = 2592 of the 4320 twips.
    m_shape2->resize(kivo::twipsToPixels(kBarStepTwips * steps), m_shape2->height());
    // Paints at once; update() would wait for the event loop, which does not run between the steps
    // of a save.
    m_shape2->repaint();
    if (steps == 7)
        hideBar();
}

std::optional<QString> RegistrationEntries::save(const QString &connectionString, const kivo::NewPerson &person)
{
    // Stays empty unless an attempt runs to its end, which is how the caller learns that nothing
    // was saved.
    std::optional<QString> studentCode;
    kivo::runDbTask(
        connectionString,
        [&](kivo::Connection &connection) {
            showBar(); // again after a Retry
            // A fresh copy for each attempt: the caller's person stays unchanged, and a Retry
            // draws a new code.
            kivo::NewPerson entry = person;
            // A code already in use is drawn again, so two people never share their results' rows.
            entry.StudentCode = Create_Unique_ID(m_text3->text(), m_text4->text(), [&connection](const QString &code) {
                return kivo::studentCodeInUse(connection, code);
            });
            kivo::createPersonWithResultRows(connection, entry, [this](int step) { barStep(step); });
            // Reached only when createPersonWithResultRows has returned normally, so a failed
            // write never yields a code.
            studentCode = entry.StudentCode;
        },
        [this] { hideBar(); });
    return studentCode;
}
