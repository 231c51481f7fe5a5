/*
 * Builds and runs the People updates for a single person, either new personal details or
 * done-flags cleared for a retest. Test numbers are positions in retestColumns, and retestCaptions
 * runs parallel to it.
 */
#include "admin/people/finetuning/FineTuning.h"

#include "common/people/NameTidying.h"
#include "platform/db/Connection.h"

namespace kivo {

const QStringList &retestColumns()
{
    // Positions matter, since callers pass them as test numbers. Reading at 2 has the caption Word
    // Recognition, and Spelling at 3 has Word Construction.
    static const QStringList columns{QStringLiteral("Reasoning"), QStringLiteral("VerbalIQ"),
                                     QStringLiteral("Reading"), QStringLiteral("Spelling"), QStringLiteral("Memory")};
    return columns;
}

const QStringList &retestCaptions()
{
    static const QStringList captions{QStringLiteral("Non-verbal Reasoning"), QStringLiteral("Verbal Reasoning"),
                                      QStringLiteral("Word Recognition"), QStringLiteral("Word Construction"),
                                      QStringLiteral("Memory")};
    return captions;
}

int savePersonalDetails(Connection &connection, const QString &studentCode, const QString &surname,
                        const QString &forename, const QString &dob, const QString &sex)
{
    // Only the surname goes through Tidy_Hyphen; the other values are passed on as given.
    return int(connection.execute(
        QStringLiteral("UPDATE People SET Surname = ?surname, Forename = ?forename, DOB = ?dob, Sex = ?sex "
                       "WHERE StudentCode = ?code"),
        {{QStringLiteral("surname"), Tidy_Hyphen(surname)},
         {QStringLiteral("forename"), forename},
         {QStringLiteral("dob"), dob},
         {QStringLiteral("sex"), sex},
         {QStringLiteral("code"), studentCode}}));
}

int allowRetests(Connection &connection, const QString &studentCode, const QList<int> &tests)
{
    QStringList assignments;
    // Indexes outside the list are skipped, so {0, 2, 9} gives "Reasoning = 0, Reading = 0".
    for (int k : tests)
        if (k >= 0 && k < retestColumns().size())
            assignments << retestColumns().at(k) + QStringLiteral(" = 0");
    // An empty SET list is not valid SQL, so with nothing to clear no statement is run.
    if (assignments.isEmpty())
        return 0;
    // Column names come from the fixed list above; the person enters as a parameter.
    return int(connection.execute(
        QStringLiteral("UPDATE People SET %1 WHERE StudentCode = ?code").arg(assignments.join(QStringLiteral(", "))),
        {{QStringLiteral("code"), studentCode}}));
}

} // namespace kivo
