#pragma once

#include <QList>
#include <QString>

namespace kivo::legacy {

// The nine tests of the old product, three per test set.
enum class OldTest {
    Friends, Races, Rhymes,
    JuniorSegments, JuniorMobile, JuniorNonWords,
    SecondarySegments, SecondaryMobile, SecondaryNonWords,
};

// How a value travels from the old column to the new one.
enum class ValueKind {
    AsIs,    // copied unchanged, null included
    Number,  // turned into a double; a null or non-number stops the conversion
    Text,    // written as its text form, a null as the empty text
};

struct ColumnPair
{
    QString oldColumn;
    QString newColumn;
    ValueKind kind;
};

// The old result table (keyed by "Pupil ID") and the new one (keyed by StudentCode).
QString oldTable(OldTest test);
QString newTable(OldTest test);

// The names of the test's reader and writer, for trace lines ("Read_Old_Friends", "Write_Dovil_Friends").
QString readerName(OldTest test);
QString writerName(OldTest test);

// The columns copied for one test, item after item, then the overall time or the two counts
// (PauseCount before RepeatCount). Rhymes copies level 1 items 1-8 when its first item was
// timed (fromFirstItem), otherwise level 1 items 5-8 and level 2 items 1-8.
QList<ColumnPair> resultColumns(OldTest test, bool rhymesFromFirstItem = true);

// The column whose time decides the Rhymes route.
inline QString rhymesRouteColumn() { return QStringLiteral("Level 1-1 time taken"); }

} // namespace kivo::legacy
