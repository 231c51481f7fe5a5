/*
 * Reads the words and picture ids of the verbal items from two databases into one program-wide
 * state, and derives the word order, sound names and pictures from it. Starting the test resets
 * that state and loads a working copy of the bank, which replaces the shared one only after both
 * tables have proved long enough. Items and words count from 1, so element 0 of the arrays is
 * unused. A short table ends in a box for the user, while a picture that fails to load is just a
 * null image.
 */
#include "assessment/verbal/VerbalItems.h"

#include "assessment/core/AssessmentState.h"
#include "common/DbTask.h"
#include "common/DbUi.h"
#include "platform/Random.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QDir>

#include <algorithm>

namespace {

QString text(const kivo::Recordset &rows, const QString &field)
{
    const QVariant v = rows.field(field);
    return v.isNull() ? QString() : v.toString();
}

// The first 102 rows of a table in table order; false (and `shortBank` set) when there are fewer.
bool openFirstRows(kivo::Connection &db, kivo::Recordset &rows, const QString &table,
                   std::optional<ShortBank> &shortBank)
{
    // A table name cannot be bound as an SQL parameter, so it is put into the text; both callers
    // pass literals. The rowid order is what makes row n item n.
    rows.open(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT %2").arg(table).arg(VerbalItemCount),
              kivo::LockType::ReadOnly);
    // The LIMIT caps the count, so a longer table passes and its surplus rows are ignored.
    if (rows.recordCount() < VerbalItemCount) {
        shortBank = ShortBank{table, rows.recordCount(), VerbalItemCount};
        return false;
    }
    rows.moveFirst();
    return true;
}

// The image database as the tests read it: never created, never written.
void openImages(kivo::Connection &images, const QString &connectionString)
{
    images.open(connectionString);
    // SQLite keeps this setting per connection, so it has to follow each open; from here on
    // changes through this connection are refused.
    images.execute(QStringLiteral("PRAGMA query_only = ON"));
}

} // namespace

VerbalState &verbalState()
{
    // Built on the first call and kept until the program ends, so practice progress and the bank
    // outlive the single screens.
    static VerbalState state;
    return state;
}

void Set_Verbal_Practice_Item(VerbalBank &bank)
{
    const std::array<const char *, 6> words{"Fork", "Eat", "Knife", "Road", "Merge", "Junction"};
    // Item 2 starts at (2 - 1) * 6 + 1 = 7, so "Fork" lands at 7 as the right word and "Junction"
    // at 12.
    for (std::size_t w = 0; w < words.size(); ++w)
        bank.VerbalWord[6 + 1 + w] = QString::fromLatin1(words[w]);
}

std::optional<ShortBank> loadVerbalIQItems(kivo::Connection &data, kivo::Connection &images, VerbalBank &bank)
{
    std::optional<ShortBank> shortBank;
    // Both early returns below leave the caller's bank untouched because the rows go into this
    // copy.
    VerbalBank loaded = bank;

    kivo::Recordset items;
    if (!openFirstRows(data, items, QStringLiteral("VerbalIQ_Items"), shortBank))
        return shortBank;
    for (int n = 1; n <= VerbalItemCount; ++n, items.moveNext()) {
        // Item 3, for example, has its link word at 13 and its distractors at 14 to 18.
        const std::size_t first = std::size_t((n - 1) * 6 + 1);
        loaded.VerbalWord[first] = text(items, QStringLiteral("Link word"));
        for (int d = 1; d <= 5; ++d)
            loaded.VerbalWord[first + std::size_t(d)] = text(items, QStringLiteral("Dist%1").arg(d));
    }

    kivo::Recordset index;
    if (!openFirstRows(images, index, QStringLiteral("VIQ_Indeces_Table"), shortBank))
        return shortBank;
    for (int n = 1; n <= VerbalItemCount; ++n, index.moveNext()) {
        loaded.PictureID1[std::size_t(n)] = qint32(index.field(QStringLiteral("ID1")).toLongLong());
        loaded.PictureID2[std::size_t(n)] = qint32(index.field(QStringLiteral("ID2")).toLongLong());
    }

    // Has to come after the table is read, or row 2 would overwrite the fixed practice words.
    Set_Verbal_Practice_Item(loaded);
    bank = loaded;
    return std::nullopt;
}

bool Load_VerbalIQ_Items()
{
    std::optional<ShortBank> shortBank;
    const AssessmentState &s = assessmentState();
    // The task fills shortBank by reference; it is looked at only once the task has succeeded.
    if (!kivo::runDbTask(s.dataConnectionString, [&](kivo::Connection &data) {
            kivo::Connection images;
            openImages(images, s.imageConnectionString);
            shortBank = loadVerbalIQItems(data, images, verbalState().bank);
        }))
        return false;
    if (shortBank) {
        kivo::dbUi().okBox(shortBank->message());
        return false;
    }
    return true;
}

bool Start_VerbalIQ_Test()
{
    VerbalState &v = verbalState();
    v.VerbalPracticeItem = 1;
    // The slash is added because sound names are appended directly to this string.
    v.SoundFolder = QDir(assessmentState().programFolder).filePath(QStringLiteral("Sounds/VerbalIQ")) + u'/';
    v.bankLoaded = Load_VerbalIQ_Items();
    v.InVerbalPractice = true;
    return v.bankLoaded;
}

void Make_Word_Order()
{
    // The shuffled values move up by one place: if order starts 3, 1, then WordOrder[1] is 3 and
    // WordOrder[2] is 1.
    std::array<int, 6> order{1, 2, 3, 4, 5, 6};
    std::shuffle(order.begin(), order.end(), kivo::Random::instance().engine());
    for (std::size_t i = 0; i < order.size(); ++i)
        verbalState().WordOrder[i + 1] = order[i];
}

QString wordSoundName(int item, int word)
{
    return QStringLiteral("W%1%2.wav").arg(item, 3, 10, QLatin1Char('0')).arg(word);
}

QImage fetchVerbalPicture(const QString &imageConnectionString, qint32 id)
{
    if (imageConnectionString.isEmpty())
        return {};
    try {
        kivo::Connection images;
        openImages(images, imageConnectionString);
        // Declared after the connection, so it is destroyed before it on every way out.
        kivo::Recordset rows;
        rows.open(images, QStringLiteral("SELECT data FROM images WHERE id = ?id"), kivo::LockType::ReadOnly,
                  {{QStringLiteral("id"), id}});
        if (rows.eof())
            return {};
        return QImage::fromData(rows.blob(QStringLiteral("data")));
    } catch (const kivo::DbError &) {
        return {};
    }
}
