#pragma once

#include "admin/people/groups/GroupsTable.h"
#include "common/Password.h"

#include <QList>
#include <QString>

#include <optional>

namespace kivo {
class Connection;
}

// The groups and login settings of the security screen, without widgets. Every function works on
// an open connection and throws DbError when the database fails; writes of more than one row run
// in one transaction, so a failure leaves the database as it was.

// The program-wide group list: every group in the table's order. The screens that use it
// refill it before every use.
class GroupListData
{
public:
    int count() const { return int(m_entries.size()); }
    // Position from 1.
    const GroupEntry &at(int position) const { return m_entries[position - 1]; }
    void clear() { m_entries.clear(); }
    void append(const GroupEntry &entry) { m_entries.append(entry); }

private:
    QList<GroupEntry> m_entries;
};

GroupListData &GroupList();

namespace kivo::security {

inline constexpr char kUniversal[] = "Universal";
inline constexpr char kUseDobText[] = "[Use date of birth]";

// Refills StudentList (code, names, date of birth as "DD/MM/YYYY", group, stored password,
// Show_Name, Dob_as_pw) in surname, forename order by the names collation; returns the count.
int loadPeople(Connection &connection);
// Refills GroupList from KIVO_Groups in the table's order; returns the rows read.
int loadGroups(Connection &connection);

// "dd/mm/yy" as "DD/MM/YYYY"; a text that is not a date comes back as it is.
QString fourDigitDob(const QString &stored);
// The sheet's password column for a person.
QString sheetPasswordText(const QString &storedPassword, int dobAsPw);

// A typed group name with every apostrophe removed.
QString tidyGroupName(const QString &typed);
// True when a group of that name exists, compared by the names collation (letter case not
// counting); `except` (its own old name on a rename) is not counted.
bool groupNameInUse(Connection &connection, const QString &name, const QString &except = QString());
bool isUniversal(const QString &name);

// Adds a group with "not used" as its password and both settings 0.
void addGroup(Connection &connection, const QString &name);
// Renames the group and moves its members to the new name.
void renameGroup(Connection &connection, const QString &oldName, const QString &newName);
// Deletes the group; its members move to "Universal" (made first when missing) and keep their
// own settings and passwords.
void disbandGroup(Connection &connection, const QString &name);
// Stores the group's two settings and copies them to its members, except that a member without a
// password keeps the date of birth as password. Returns how many members were kept so.
int updateGroupSettings(Connection &connection, const QString &name, int showName, int dobAsPw);

// Stores one person's settings. `newPassword` empty: the stored password is kept; otherwise its
// text is stored (hashed; empty text clears it), and *storedPassword gets what went into the
// column. False when the person's row is gone.
bool updatePersonSettings(Connection &connection, const QString &studentCode,
                          const std::optional<QString> &newPassword, const QString &groupName, int showName,
                          int dobAsPw, QString *storedPassword = nullptr);

} // namespace kivo::security
