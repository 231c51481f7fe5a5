#pragma once

#include "common/PersonCreation.h"

#include <QObject>
#include <QString>

#include <optional>

class DobPicker;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kivo {
class ScreenBase;
}

// The entry part that the administration's registration and the test taker's self-registration
// share: surname and forename boxes, the date-of-birth and gender lists with their hidden texts,
// the seven-step progress bar, the completeness check and the save of a new person. Each screen
// keeps its own frame, buttons, texts of its boxes and what follows a save.
class RegistrationEntries : public QObject
{
    Q_OBJECT

public:
    // Where the lists and the bar lie (twips); the rest of the layout is the same on both screens.
    struct Layout
    {
        int dayLeft;
        int monthLeft;
        int yearLeft;
        int genderLeft;
        int genderWidth;
        int dobLabelWidth;
        int barLeft;
        int barTop;
        quint32 barTrackColour;
    };

    // Builds the boxes, lists and labels in the entry frame, the hidden texts and the bar on the
    // screen's frame, and the hints of the name and date boxes.
    RegistrationEntries(kivo::ScreenBase *screen, QGroupBox *entryFrame, QWidget *screenFrame, const Layout &layout);

    QLineEdit *surname() const { return m_text3; }
    QLineEdit *forename() const { return m_text4; }
    QLineEdit *genderText() const { return m_text5; }
    QLineEdit *dobText() const { return m_text2; }
    QComboBox *dayList() const { return m_combo2; }
    QLabel *genderLabel() const { return m_label1; }
    DobPicker *picker() const { return m_picker; }

    // Empties and enables the boxes and puts the gender list back to its first entry.
    void clearForNewPerson();
    // Fills the day, month and year lists afresh.
    void populateDateLists();
    // True when a name or the gender is missing; a name of blanks only counts as missing.
    bool detailsMissing() const;
    // The "Personal details incomplete" box.
    static void warnIncomplete();
    // The "Saving" question; true when answered Yes. Sets the hidden date-of-birth text first.
    bool confirmSave();

    void showBar();
    void hideBar();
    // Fills the bar to a step of five; the seventh step hides it.
    void barStep(int steps);

    // Makes a User ID from the names as typed (drawn again while in use) and writes the person
    // with the six empty result rows in one transaction, moving the bar. Returns the User ID, or
    // nothing when nothing was saved: a database that cannot be opened or written hides the bar
    // and shows the shared database box, whose Retry shows the bar and saves again, Ignore gives
    // up and Abort ends the program.
    std::optional<QString> save(const QString &connectionString, const kivo::NewPerson &person);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_text3; // surname
    QLineEdit *m_text4; // forename(s)
    QLineEdit *m_text5; // hidden: "M" or "F"
    QLineEdit *m_text2; // hidden: date of birth "dd/mm/yy"
    QComboBox *m_combo2;
    QComboBox *m_combo3;
    QComboBox *m_combo4;
    QComboBox *m_combo5;
    QLabel *m_label1;
    QFrame *m_shape1;
    QFrame *m_shape2;
    DobPicker *m_picker;
};
