#pragma once

#include <QString>

#include <functional>

namespace kivo {

class Connection;

// A person as registration and import store them. Names arrive already tidied; `password` is
// what goes into the column (a hash, or empty).
struct NewPerson
{
    QString StudentCode;
    QString Surname;
    QString Forename;
    QString Sex; // "M" or "F"
    QString DOB; // "dd/mm/yy"
    int Show_Name = 1;
    int Dob_as_pw = 1;
    QString password;
    QString GroupName = QStringLiteral("Universal");
};

// Writes the People row (done-flags 0) and the six empty result rows, all or nothing: within the
// connection's open transaction when it has one, else in one BEGIN IMMEDIATE transaction of its
// own. `progress` receives 1, 4 and 7 as the rows go in. Throws DbError; nothing stays
// written after a failure.
void createPersonWithResultRows(Connection &connection, const NewPerson &person,
                                const std::function<void(int)> &progress = {});

// True when the code is in People or in any result table (rows left by deleted persons).
bool studentCodeInUse(Connection &connection, const QString &studentCode);

} // namespace kivo
