#pragma once

#include <QList>
#include <QString>

// The administration program's person list: one entry a person, in surname, forename order. Every
// screen that lists persons fills the fields it needs itself before it uses them and reads only
// what it filled. Positions run from 1 to count(), as the screens count them.
struct StudentEntry
{
    QString StudentCode;
    QString Surname;
    QString Forename;
    QString DOB;      // "dd/mm/yy"
    QString Sex;      // "M" or "F"
    QString AgeText;  // Age_In_Years_Months, or "n/a"
    QString TestDate; // text as stored, empty when none
    int Reasoning = 0;
    int VerbalIQ = 0;
    int Reading = 0;
    int Spelling = 0;
    int Memory = 0;
    // Beside the list, for the group and security screens.
    QString GroupName;
    QString Password;
    int Show_Name = 0;
    int Dob_as_pw = 0;
};

class StudentListData
{
public:
    int count() const { return int(m_entries.size()); }
    // Position from 1; an out-of-range position is a programming error.
    StudentEntry &at(int position) { return m_entries[position - 1]; }
    const StudentEntry &at(int position) const { return m_entries[position - 1]; }
    void clear() { m_entries.clear(); }
    void append(const StudentEntry &entry) { m_entries.append(entry); }

private:
    QList<StudentEntry> m_entries;
};

// The one program-wide list.
StudentListData &StudentList();
