#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;

// The date-of-birth and gender lists of a screen: Combo2 (days), Combo3 (months), Combo4 (years), Combo5
// (gender) and the hidden gender text Text5. The day list follows the chosen month and year; selecting an
// item from code behaves as a selection by the user.
class DobPicker : public QObject
{
    Q_OBJECT
public:
    // sexText may be null on screens without a gender list (then sex is null too).
    DobPicker(QComboBox *day, QComboBox *month, QComboBox *year, QComboBox *sex, QLineEdit *sexText,
              QObject *parent = nullptr);

    void Populate_Date_List(int upperday, int current);
    void Populate_Months_List();
    void Populate_Year_List();
    void Set_Sex_Combo();

    // "dd/mm/yy" of the chosen day, month and year.
    QString dateOfBirthText() const;

    // Chooses a stored "dd/mm/yy" date (two-digit years of 30 and more are 19yy) or one written
    // "dd/mm/yyyy"; false when it cannot.
    bool selectDateOfBirth(const QString &dob);

private:
    void monthChosen();
    void yearChosen();
    void sexChosen();
    int chosenYear() const;
    void rebuildFebruary();

    QComboBox *m_day;
    QComboBox *m_month;
    QComboBox *m_year;
    QComboBox *m_sex;
    QLineEdit *m_sexText;
};
