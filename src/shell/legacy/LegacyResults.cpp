/*
 * Maps each old test to its old and new tables, its trace names and the pairs of columns to copy
 * between them. The pairs are built by rule rather than listed: resultColumns() picks a test's
 * shape and hands it to one of three helpers, for items in levels, numbered lists or pairs of
 * mobile items. Nothing here opens a database or keeps state. The names are plain strings that no
 * compiler checks, so a changed spelling shows only when they are used against real tables.
 */
#include "shell/legacy/LegacyResults.h"

namespace kivo::legacy {

namespace {

// The endings that one part of an item has in the old and the new column name. Each carries its
// own separator, since addLevelItems() puts nothing between the item number and the ending: " time
// taken" needs its leading space, while "time" and "_time" give the two new styles.
struct Part
{
    const char *oldSuffix;
    const char *newSuffix;
};

// Items grouped in levels, each item with its parts; new names are `newLevelPrefix` + level +
// item + new suffix ("Lev54req", "Level_23_shown").
void addLevelItems(QList<ColumnPair> &columns, const QString &newLevelPrefix, int level, int firstItem,
                   int lastItem, std::initializer_list<Part> parts)
{
    // Both bounds are included, so items 5 to 8 are four items.
    for (int item = firstItem; item <= lastItem; ++item) {
        for (const Part &part : parts) {
            // Item 4 of level 5 with the first Friends part gives "Level 5-4 requested" and
            // "Lev54req". The new name has no separator between level and item, so it stays
            // unambiguous only while both are single digits, as they are for all callers here.
            columns.append({QStringLiteral("Level %1-%2%3").arg(level).arg(item).arg(QLatin1String(part.oldSuffix)),
                            QStringLiteral("%1%2%3%4").arg(newLevelPrefix).arg(level).arg(item)
                                .arg(QLatin1String(part.newSuffix)),
                            ValueKind::AsIs});
        }
    }
}

// Ends the three tests that are built from levels. The counts are copied as they are, so a null
// count stays null instead of stopping the run.
void addCounts(QList<ColumnPair> &columns)
{
    columns.append({QStringLiteral("Pause Count"), QStringLiteral("PauseCount"), ValueKind::AsIs});
    columns.append({QStringLiteral("Repeat Count"), QStringLiteral("RepeatCount"), ValueKind::AsIs});
}

// Ends the numbered lists and the mobile pairs. Unlike the item columns before it, this one must
// hold a number in every row that is copied.
void addOverallTime(QList<ColumnPair> &columns)
{
    columns.append({QStringLiteral("TestOverallTime"), QStringLiteral("TestOverallTime"), ValueKind::Number});
}

// For "Syllable" and 41 items this gives Syllable_requested_1, Syllable_chosen_1 and so on up to
// Syllable_chosen_41, then the overall time: 83 columns. Old and new names are the same, so one
// string serves for both.
QList<ColumnPair> numberedList(const QString &kind, int items)
{
    QList<ColumnPair> columns;
    for (int i = 1; i <= items; ++i) {
        const QString requested = QStringLiteral("%1_requested_%2").arg(kind).arg(i);
        const QString chosen = QStringLiteral("%1_chosen_%2").arg(kind).arg(i);
        columns.append({requested, requested, ValueKind::AsIs});
        columns.append({chosen, chosen, ValueKind::AsIs});
    }
    addOverallTime(columns);
    return columns;
}

// Only the hyphen is dropped from the name: member 2 of pair 3 goes from "Item_3-2_chosen" to
// "Item_32_chosen". Eight pairs give 32 item columns and the overall time. As texts, null answers
// arrive as empty text.
QList<ColumnPair> mobilePairs(int pairs)
{
    QList<ColumnPair> columns;
    for (int n = 1; n <= pairs; ++n) {
        for (int member = 1; member <= 2; ++member) {
            for (const char *part : {"requested", "chosen"}) {
                columns.append({QStringLiteral("Item_%1-%2_%3").arg(n).arg(member).arg(QLatin1String(part)),
                                QStringLiteral("Item_%1%2_%3").arg(n).arg(member).arg(QLatin1String(part)),
                                ValueKind::Text});
            }
        }
    }
    addOverallTime(columns);
    return columns;
}

} // namespace

QString oldTable(OldTest test)
{
    // With no default case, a compiler can warn when a new test is missing here; the empty name
    // below is left for values outside the enum.
    switch (test) {
    case OldTest::Friends: return QStringLiteral("1_Friends");
    case OldTest::Races: return QStringLiteral("1_Races");
    case OldTest::Rhymes: return QStringLiteral("1_Rhymes");
    case OldTest::JuniorSegments: return QStringLiteral("2_Segments");
    case OldTest::JuniorMobile: return QStringLiteral("2_Mobile");
    case OldTest::JuniorNonWords: return QStringLiteral("2_NonWords");
    case OldTest::SecondarySegments: return QStringLiteral("3_Segments");
    case OldTest::SecondaryMobile: return QStringLiteral("3_Mobile");
    case OldTest::SecondaryNonWords: return QStringLiteral("3_NonWords");
    }
    return {};
}

QString newTable(OldTest test)
{
    switch (test) {
    case OldTest::Friends: return QStringLiteral("Dovil_Friends_Data");
    case OldTest::Races: return QStringLiteral("Dovil_Races_Data");
    case OldTest::Rhymes: return QStringLiteral("Dovil_Rhymes_Data");
    case OldTest::JuniorSegments: return QStringLiteral("Jun_Segments_Data");
    case OldTest::JuniorMobile: return QStringLiteral("Jun_Mobile_Data");
    case OldTest::JuniorNonWords: return QStringLiteral("Jun_NonWords_Data");
    case OldTest::SecondarySegments: return QStringLiteral("Sec_Segments_Data");
    case OldTest::SecondaryMobile: return QStringLiteral("Sec_Mobile_Data");
    case OldTest::SecondaryNonWords: return QStringLiteral("Sec_NonWords_Data");
    }
    return {};
}

QString readerName(OldTest test)
{
    // Indexed by the enum's value, so the order must be that of OldTest: JuniorMobile is 4 and
    // finds the fifth name. A test added to the enum needs its entry at the same place here and in
    // writerName(), as the index is not checked.
    static const char *const names[] = {
        "Read_Old_Friends", "Read_Old_Races", "Read_Old_Rhymes",
        "Read_Old_Junior_Segments", "Read_Old_Junior_Mobile", "Read_Old_Junior_NonWords",
        "Read_Old_Secondary_Segments", "Read_Old_Secondary_Mobile", "Read_Old_Secondary_NonWords",
    };
    return QLatin1String(names[static_cast<int>(test)]);
}

QString writerName(OldTest test)
{
    static const char *const names[] = {
        "Write_Dovil_Friends", "Write_Dovil_Races", "Write_Dovil_Rhymes",
        "Write_Junior_Segments", "Write_Junior_Mobile", "Write_Junior_NonWords",
        "Write_Secondary_Segments", "Write_Secondary_Mobile", "Write_Secondary_NonWords",
    };
    return QLatin1String(names[static_cast<int>(test)]);
}

QList<ColumnPair> resultColumns(OldTest test, bool rhymesFromFirstItem)
{
    QList<ColumnPair> columns;
    switch (test) {
    case OldTest::Friends: {
        // Entry level - 1 is the item count of that level: 15 items of three parts and two counts
        // make 47 columns.
        const int itemsPerLevel[] = {2, 2, 3, 4, 4};
        for (int level = 1; level <= 5; ++level) {
            addLevelItems(columns, QStringLiteral("Lev"), level, 1, itemsPerLevel[level - 1],
                          {{" requested", "req"}, {" chosen", "chosen"}, {" time taken", "time"}});
        }
        addCounts(columns);
        break;
    }
    case OldTest::Races: {
        const int itemsPerLevel[] = {2, 4, 3};
        for (int level = 1; level <= 3; ++level) {
            addLevelItems(columns, QStringLiteral("Level_"), level, 1, itemsPerLevel[level - 1],
                          {{" shown", "_shown"}, {" chosen", "_chosen"}, {" requested", "_req"},
                           {" time taken", "_time"}});
        }
        addCounts(columns);
        break;
    }
    case OldTest::Rhymes: {
        const std::initializer_list<Part> parts = {{" rhyming with", "_rhymingwith"}, {" distractor", "_distractor"},
                                                   {" target", "_target"}, {" chosen", "_chosen"},
                                                   {" time taken", "_time"}};
        // The first route gives 8 items of five parts, 42 columns with the counts; the other gives
        // 4 + 8 items, 62 columns.
        if (rhymesFromFirstItem) {
            addLevelItems(columns, QStringLiteral("Level_"), 1, 1, 8, parts);
        } else {
            addLevelItems(columns, QStringLiteral("Level_"), 1, 5, 8, parts);
            addLevelItems(columns, QStringLiteral("Level_"), 2, 1, 8, parts);
        }
        addCounts(columns);
        break;
    }
    // These tests return at once because their helpers have already added the closing time column;
    // the counts belong only to the level tests above.
    case OldTest::JuniorSegments: return numberedList(QStringLiteral("Syllable"), 41);
    case OldTest::SecondarySegments: return numberedList(QStringLiteral("Syllable"), 31);
    case OldTest::JuniorNonWords: return numberedList(QStringLiteral("Nonword"), 41);
    case OldTest::SecondaryNonWords: return numberedList(QStringLiteral("Nonword"), 25);
    case OldTest::JuniorMobile: return mobilePairs(8);
    case OldTest::SecondaryMobile: return mobilePairs(7);
    }
    return columns;
}

} // namespace kivo::legacy
