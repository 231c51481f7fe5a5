/*
 * Moves people, groups and login settings between the database and the two program-wide lists, and
 * decides how dates and passwords appear in the sheet. loadPeople and loadGroups refill
 * StudentList and GroupList; the writing functions change only the database, so a caller must
 * reload or update the lists itself afterwards. People refers to a group by its name, which is why
 * renaming, disbanding and changing a group's settings write to both tables inside one
 * transaction.
 */
#include "admin/people/security/SecurityData.h"

#include "admin/core/AgeText.h"
#include "admin/core/StudentList.h"
#include "common/Password.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

// The list is created at the first call and lives until the program ends. A reference from at()
// must not be kept across a reload, because loadGroups clears the entries.
GroupListData &GroupList()
{
    static GroupListData list;
    return list;
}

namespace kivo::security {

namespace {

// A NULL column becomes a null string, so callers can test isEmpty() without caring whether the
// column was NULL or ''.
QString text(const Recordset &rs, const char *name)
{
    const QVariant v = rs.field(QString::fromLatin1(name));
    return v.isNull() ? QString() : v.toString();
}

// A NULL column counts as 0, which the screen shows as "No".
int flag(const Recordset &rs, const char *name)
{
    return rs.field(QString::fromLatin1(name)).toInt();
}

} // namespace

int loadPeople(Connection &connection)
{
    Recordset rs;
    rs.open(connection, QStringLiteral("SELECT * FROM People ORDER BY Surname COLLATE NAMES, Forename COLLATE NAMES"), LockType::ReadOnly);
    StudentListData &list = StudentList();
    // Cleared only once the query has opened: if open throws, the earlier entries stay. A failure
    // later in the loop leaves the list partly filled.
    list.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        StudentEntry e;
        e.StudentCode = text(rs, "StudentCode");
        e.Surname = text(rs, "Surname");
        e.Forename = text(rs, "Forename");
        e.DOB = fourDigitDob(text(rs, "DOB"));
        e.GroupName = text(rs, "GroupName");
        e.Password = text(rs, "password");
        e.Show_Name = flag(rs, "Show_Name");
        e.Dob_as_pw = flag(rs, "Dob_as_pw");
        list.append(e);
    }
    return list.count();
}

int loadGroups(Connection &connection)
{
    Recordset rs;
    rs.open(connection, groups::selectAll(), LockType::ReadOnly);
    GroupListData &list = GroupList();
    // As in loadPeople, an open that throws leaves the earlier groups in place.
    list.clear();
    for (const GroupEntry &entry : groups::readAll(rs))
        list.append(entry);
    return list.count();
}

QString fourDigitDob(const QString &stored)
{
    const QDate date = readDateText(stored);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

// The date of birth setting wins over a stored password: with dobAsPw 1 the fixed text is shown
// even if a hash exists. Otherwise the mask only tells that there is a password, never its length.
QString sheetPasswordText(const QString &storedPassword, int dobAsPw)
{
    if (dobAsPw == 1)
        return QString::fromLatin1(kUseDobText);
    return storedPassword.isEmpty() ? QString() : QString::fromLatin1(kPasswordMask);
}

// "O'Neill's" becomes "ONeills". A text of apostrophes alone becomes empty, so callers test for an
// empty name after this call, not before.
QString tidyGroupName(const QString &typed)
{
    QString name = typed;
    name.remove(QLatin1Char('\''));
    return name;
}

bool groupNameInUse(Connection &connection, const QString &name, const QString &except)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM KIVO_Groups WHERE GroupName = ?name COLLATE NAMES");
    QVariantMap params{{QStringLiteral("name"), name}};
    // A null `except` means no exception, while an empty string would still add the condition.
    // Renaming "year 3" to "Year 3" finds the group's own row, which this condition leaves out, so
    // a change of letter case alone is allowed.
    if (!except.isNull()) {
        sql += QStringLiteral(" AND GroupName <> ?except COLLATE NAMES");
        params.insert(QStringLiteral("except"), except);
    }
    return connection.scalar(sql, params).toInt() > 0;
}

bool isUniversal(const QString &name)
{
    return name.compare(QLatin1String(kUniversal), Qt::CaseInsensitive) == 0;
}

// Does not look for an existing group of that name; the caller asks groupNameInUse first.
void addGroup(Connection &connection, const QString &name)
{
    connection.execute(QStringLiteral("INSERT INTO KIVO_Groups (GroupName, Password, Show_Name, Dob_as_pw) "
                                      "VALUES (?name, 'not used', 0, 0)"),
                       {{QStringLiteral("name"), name}});
}

// Both updates match by the names collation, so members whose group is written in other letter
// case are moved too and end up with the new spelling.
void renameGroup(Connection &connection, const QString &oldName, const QString &newName)
{
    const QVariantMap params{{QStringLiteral("old"), oldName}, {QStringLiteral("new"), newName}};
    Transaction transaction(connection);
    connection.execute(QStringLiteral("UPDATE KIVO_Groups SET GroupName = ?new WHERE GroupName = ?old COLLATE NAMES"), params);
    connection.execute(QStringLiteral("UPDATE People SET GroupName = ?new WHERE GroupName = ?old COLLATE NAMES"), params);
    transaction.commit();
}

// `name` must not be "Universal", since the delete would then remove the very group the members
// are sent to; the screen checks this with isUniversal.
void disbandGroup(Connection &connection, const QString &name)
{
    const QVariantMap params{{QStringLiteral("name"), name}, {QStringLiteral("u"), QString::fromLatin1(kUniversal)}};
    Transaction transaction(connection);
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KIVO_Groups WHERE GroupName = ?u COLLATE NAMES"), params).toInt() == 0)
        connection.execute(QStringLiteral("INSERT INTO KIVO_Groups (GroupID, GroupName, Password, Dob_as_pw, "
                                          "Show_Name, XtraField) VALUES (1, ?u, '', 1, 1, '')"),
                           params);
    connection.execute(QStringLiteral("DELETE FROM KIVO_Groups WHERE GroupName = ?name COLLATE NAMES"), params);
    connection.execute(QStringLiteral("UPDATE People SET GroupName = ?u WHERE GroupName = ?name COLLATE NAMES"), params);
    transaction.commit();
}

int updateGroupSettings(Connection &connection, const QString &name, int showName, int dobAsPw)
{
    const QVariantMap params{
        {QStringLiteral("name"), name}, {QStringLiteral("s"), showName}, {QStringLiteral("d"), dobAsPw}};
    Transaction transaction(connection);
    connection.execute(QStringLiteral("UPDATE KIVO_Groups SET Show_Name = ?s, Dob_as_pw = ?d WHERE GroupName = ?name COLLATE NAMES"),
                       params);
    // Stays 0 when dobAsPw is 1, since then every member gets the same value. With dobAsPw 0 and
    // three members, one without a password, the members end up with 0, 0 and 1 and the result is
    // 1.
    int kept = 0;
    if (dobAsPw == 0)
        kept = connection
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM People WHERE GroupName = ?name "
                                          "COLLATE NAMES AND (password IS NULL OR password = '')"),
                           params)
                   .toInt();
    // A member without a password would otherwise log in with an empty box.
    connection.execute(QStringLiteral("UPDATE People SET Show_Name = ?s, Dob_as_pw = CASE WHEN ?d = 0 AND "
                                      "(password IS NULL OR password = '') THEN 1 ELSE ?d END "
                                      "WHERE GroupName = ?name COLLATE NAMES"),
                       params);
    transaction.commit();
    return kept;
}

// The password column joins the statement only when there is a new password, so leaving it out
// cannot overwrite the stored hash.
bool updatePersonSettings(Connection &connection, const QString &studentCode,
                          const std::optional<QString> &newPassword, const QString &groupName, int showName,
                          int dobAsPw, QString *storedPassword)
{
    QVariantMap params{{QStringLiteral("code"), studentCode},
                       {QStringLiteral("g"), groupName},
                       {QStringLiteral("s"), showName},
                       {QStringLiteral("d"), dobAsPw}};
    QString sql = QStringLiteral("UPDATE People SET GroupName = ?g, Show_Name = ?s, Dob_as_pw = ?d");
    if (newPassword) {
        sql += QStringLiteral(", password = ?p");
        // Empty text is stored as it is and not hashed, because the test for a missing password
        // looks for NULL or ''.
        const QString stored = newPassword->isEmpty() ? QString::fromLatin1("") : hashPassword(*newPassword);
        params.insert(QStringLiteral("p"), stored);
        // Filled before the statement runs, so the caller may rely on it only after a true result.
        // Without a new password it is left untouched.
        if (storedPassword)
            *storedPassword = stored;
    }
    sql += QStringLiteral(" WHERE StudentCode = ?code");
    return connection.execute(sql, params) > 0;
}

} // namespace kivo::security
