#pragma once

#include "shell/legacy/OldDatabase.h"

#include <QVariant>

namespace kivo::legacy {

// An old database kept as a Jet 3 or Jet 4 file, read through mdbtools' libmdb. The file is
// opened for reading only. Text arrives as UTF-8 whatever the file's code page: Jet 4 keeps
// Unicode, and a Jet 3 file is read in the code page its header names.
class OldJetDatabase : public OldDatabase
{
public:
    explicit OldJetDatabase(const QString &path);
    ~OldJetDatabase() override;

    QString format() const override;
    QStringList tableNames() override;
    OldTable readTable(const QString &name) override;

    // A Jet Date/Time (days since 30/12/1899, the time as the fraction) as the text a day-first
    // system shows for it: "dd/mm/yyyy", with " hh:mm:ss" when it has a time of day, or the
    // time alone on day 0.
    static QString dateText(double days);

private:
    struct Handle;
    Handle *m_handle = nullptr;
};

} // namespace kivo::legacy
