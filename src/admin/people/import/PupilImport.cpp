#include "admin/people/import/PupilImport.h"

#include "common/Password.h"
#include "common/PersonCreation.h"
#include "common/people/UserId.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kivo {

QStringList hashPasswords(const QStringList &passwords, const std::function<void(int)> &progress)
{
    const int total = int(passwords.size());
    QStringList hashes(total);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex errorLock;
    std::string firstError;

    auto work = [&] {
        for (int i = next++; i < total; i = next++) {
            try {
                if (!passwords.at(i).isEmpty())
                    hashes[i] = hashPassword(passwords.at(i));
            } catch (const std::exception &e) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (firstError.empty())
                    firstError = e.what();
            }
            ++done;
        }
    };

    // Each hash holds 19 MiB while it runs: a many-core machine uses at most 16 at once.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, std::clamp(total, 1, 16));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(work);
    while (done.load() < total) {
        if (progress)
            progress(done.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::thread &t : threads)
        t.join();
    if (progress)
        progress(total);
    if (!firstError.empty())
        throw std::runtime_error(firstError);
    return hashes;
}

ImportedPerson InsertPupil(Connection &connection, const ImportRecord &record, const QString &storedPassword)
{
    ImportedPerson done;
    done.record = record;
    done.group = record.group.isEmpty() ? QStringLiteral("Universal") : record.group;
    done.studentCode = Create_Unique_ID(record.surnameAsRead, record.forename, [&connection](const QString &code) {
        return studentCodeInUse(connection, code);
    });

    NewPerson person;
    person.StudentCode = done.studentCode;
    person.Surname = record.surname;
    person.Forename = record.forename;
    person.Sex = record.sex;
    person.DOB = record.dob;
    person.Show_Name = 1;
    person.Dob_as_pw = record.password.isEmpty() ? 1 : 0;
    person.password = storedPassword;
    person.GroupName = done.group;
    createPersonWithResultRows(connection, person);

    // GroupName compares without regard to letter case (the column's collation).
    const QVariantMap group{{QStringLiteral("group"), done.group}};
    const QVariant count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KIVO_Groups WHERE GroupName = ?group"), group);
    if (count.toInt() == 0)
        connection.execute(QStringLiteral("INSERT INTO KIVO_Groups (GroupName, Show_Name) VALUES (?group, 1)"), group);
    return done;
}

QList<ImportedPerson> importRecords(Connection &connection, const QList<ImportRecord> &records,
                                    const std::function<void(int)> &progress)
{
    QStringList passwords;
    for (const ImportRecord &r : records)
        passwords.append(r.password);
    const QStringList stored = hashPasswords(passwords, progress);

    QList<ImportedPerson> imported;
    Transaction transaction(connection);
    for (int i = 0; i < records.size(); ++i)
        imported.append(InsertPupil(connection, records.at(i), stored.at(i)));
    transaction.commit();
    return imported;
}

} // namespace kivo
