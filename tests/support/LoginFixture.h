#pragma once
// People for the login and tests menu tests, written straight into the working database.

#include "AssessmentFixture.h"

#include "common/Password.h"

struct FixturePerson
{
    QString code;
    QString surname;
    QString forename;
    QString dob;
    QString group = QStringLiteral("Universal");
    QVariant password;  // null: the column left empty
    int dobAsPw = 1;
    QVariantList flags = {0, 0, 0, 0, 0}; // Reasoning, VerbalIQ, Reading, Spelling, Memory
    int showName = 1;
};

// A person who logs in by date of birth, in the "Universal" group, with no test done.
inline FixturePerson person(const QString &code, const QString &surname, const QString &forename, const QString &dob)
{
    FixturePerson p;
    p.code = code;
    p.surname = surname;
    p.forename = forename;
    p.dob = dob;
    return p;
}

// The same, logging in by password in a group of its own.
inline FixturePerson passwordPerson(const QString &code, const QString &surname, const QString &forename,
                                    const QString &group, const QVariant &password)
{
    FixturePerson p = person(code, surname, forename, QStringLiteral("01/01/80"));
    p.group = group;
    p.password = password;
    p.dobAsPw = 0;
    return p;
}

inline void addPerson(const QString &database, const FixturePerson &p)
{
    kivo::Connection c;
    c.openFile(database);
    c.execute("INSERT INTO People (StudentCode, Surname, Forename, DOB, GroupName, password, Dob_as_pw, Reasoning, "
              "VerbalIQ, Reading, Spelling, Memory, Show_Name) "
              "VALUES (?c, ?s, ?f, ?d, ?g, ?p, ?a, ?r, ?v, ?rd, ?sp, ?m, ?sh)",
              {{"c", p.code}, {"s", p.surname}, {"f", p.forename}, {"d", p.dob}, {"g", p.group},
               {"p", p.password}, {"a", p.dobAsPw}, {"r", p.flags[0]}, {"v", p.flags[1]}, {"rd", p.flags[2]},
               {"sp", p.flags[3]}, {"m", p.flags[4]}, {"sh", p.showName}});
}
