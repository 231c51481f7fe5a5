#pragma once

#include "shell/legacy/OldDatabase.h"
#include "shell/legacy/ReadingChild.h"

#include <QVariant>

namespace kivo::legacy {

// An old database kept as a Jet 3 or Jet 4 file, read through mdbtools' libmdb. The file is
// opened for reading only. Text arrives as UTF-8 whatever the file's code page: Jet 4 keeps
// Unicode, and a Jet 3 file is read in the code page its header names.
//
// libmdb trusts the page maps of a file: a damaged one can send it reading outside its memory,
// or into a loop that takes memory or processor time without end. So every read of the file
// runs in a child process held to limits (ReadingChild.h) that sends back what it read; a child
// that dies or reaches a limit is reported as a damaged old database, and this process goes on.
class OldJetDatabase : public OldDatabase
{
public:
    // Reads the file's format and the names of its tables.
    explicit OldJetDatabase(const QString &path, const ReadingLimits &limits = {});

    QString format() const override { return m_format; }
    QStringList tableNames() override { return m_tableNames; }
    OldTable readTable(const QString &name, const RowRules &rules = {}) override;

    // A Jet Date/Time (days since 30/12/1899, the time as the fraction) as the text a day-first
    // system shows for it: "dd/mm/yyyy", with " hh:mm:ss" when it has a time of day, or the
    // time alone on day 0.
    static QString dateText(double days);

private:
    ReadingLimits m_limits;
    QString m_format;
    QStringList m_tableNames;
};

} // namespace kivo::legacy
