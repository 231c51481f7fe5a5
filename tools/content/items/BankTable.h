#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivo::content {

// A table file of content/db as the template-database generator reads it: the first line names the
// columns, every further line is one row in table order, cells apart by single tabs.
struct BankTable {
    QString path;
    QStringList columns;
    QList<QStringList> rows;

    static std::optional<BankTable> load(const QString &path, QString *error);
    // The cell of `row` under `column`; empty when there is no such column.
    QString cell(int row, const QString &column) const;
    QString where(int row) const; // "file:line"
};

} // namespace kivo::content
