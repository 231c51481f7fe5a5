/*
 * Keeps the day list in step with the chosen month and year, and translates between the lists and
 * a date text. List positions stand for values: day and month are the index plus one, the year is
 * the index plus firstBirthYear. Changes of month or year arrive as index signals, from the user
 * or from code, and rebuild the days while keeping the chosen day where it still exists. The year
 * list must be filled before selectDateOfBirth can accept a date.
 */
#include "common/pickers/DobPicker.h"

#include "common/pickers/DateRules.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QLineEdit>

DobPicker::DobPicker(QComboBox *day, QComboBox *month, QComboBox *year, QComboBox *sex, QLineEdit *sexText,
                     QObject *parent)
    : QObject(parent), m_day(day), m_month(month), m_year(year), m_sex(sex), m_sexText(sexText)
{
    connect(m_month, &QComboBox::currentIndexChanged, this, &DobPicker::monthChosen);
    connect(m_year, &QComboBox::currentIndexChanged, this, &DobPicker::yearChosen);
    if (m_sex)
        connect(m_sex, &QComboBox::currentIndexChanged, this, &DobPicker::sexChosen);
}

// Refills the days and limits the chosen one to the new length: with 28 days, a current day of 31
// becomes 28 (index 27).
void DobPicker::Populate_Date_List(int upperday, int current)
{
    m_day->clear();
    for (int d = 1; d <= upperday; ++d)
        m_day->addItem(QStringLiteral(" %1").arg(d));
    // A current day of 0 leaves no day chosen.
    m_day->setCurrentIndex(current <= upperday ? current - 1 : upperday - 1);
    m_day->update();
}

void DobPicker::Populate_Months_List()
{
    // Emptying the list reports index -1, which monthChosen ignores.
    m_month->clear();
    m_month->addItems(kivo::monthNames());
    m_month->setCurrentIndex(0);
}

void DobPicker::Populate_Year_List()
{
    m_year->clear();
    const int last = kivo::lastBirthYear(kivo::Clock::today());
    for (int y = kivo::firstBirthYear; y <= last; ++y)
        m_year->addItem(QStringLiteral(" %1").arg(y));
    m_year->setCurrentIndex(m_year->count() - 1);
}

void DobPicker::Set_Sex_Combo()
{
    if (!m_sex)
        return;
    m_sex->clear();
    m_sex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    m_sex->setCurrentIndex(0);
    sexChosen(); // clear() may leave the index at 0 without a change signal
}

QString DobPicker::dateOfBirthText() const
{
    return kivo::dateOfBirthText(m_day->currentIndex() + 1, m_month->currentIndex() + 1, chosenYear());
}

bool DobPicker::selectDateOfBirth(const QString &dob)
{
    const QStringList parts = dob.split(u'/');
    if (parts.size() != 3)
        return false;
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    int year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear || month < 1 || month > 12)
        return false;
    // A two-digit year of 30 or more is 19yy, below 30 20yy; a four-digit year stands as written.
    if (parts[2].trimmed().size() <= 2)
        year += year >= 30 ? 1900 : 2000;
    // Works because the years are listed without gaps from firstBirthYear: 1985 - 1930 gives index
    // 55.
    const int yearIndex = year - kivo::firstBirthYear;
    if (yearIndex < 0 || yearIndex >= m_year->count())
        return false;
    // Year and month go first, since their signals rebuild the day list. Its count then tells
    // whether the day exists: 29 February passes for 2004 but not for 2005.
    m_year->setCurrentIndex(yearIndex);
    m_month->setCurrentIndex(month - 1);
    if (day < 1 || day > m_day->count())
        return false;
    m_day->setCurrentIndex(day - 1);
    return true;
}

int DobPicker::chosenYear() const
{
    return m_year->currentText().trimmed().toInt();
}

void DobPicker::rebuildFebruary()
{
    Populate_Date_List(IsLeapYear(chosenYear()) ? 29 : 28, m_day->currentIndex() + 1);
}

void DobPicker::monthChosen()
{
    const int month = m_month->currentIndex() + 1;
    if (month < 1)
        return;
    const int current = m_day->currentIndex() + 1;
    if (month == 2) {
        rebuildFebruary();
        return;
    }
    // Any year would do here, as February has been dealt with above and the other months have a
    // fixed length.
    const int days = QDate(2001, month, 1).daysInMonth();
    // Between months of equal length, such as July and August, the list and its selection stay
    // untouched.
    if (m_day->count() != days)
        Populate_Date_List(days, current);
}

void DobPicker::yearChosen()
{
    if (m_month->currentIndex() == 1)
        rebuildFebruary();
}

void DobPicker::sexChosen()
{
    if (m_sexText)
        m_sexText->setText(m_sex->currentIndex() == 0 ? QStringLiteral("M") : QStringLiteral("F"));
}
