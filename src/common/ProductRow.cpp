/*
 * Builds the SQL condition that pins the product row by its rowid; statements using it need
 * parameters() bound for ?code.
 */
#include "common/ProductRow.h"

#include "common/Schema.h"

namespace kivo::productRow {

namespace {

// ORDER BY rowid settles which row wins when several match.
const char kFirstMatch[] = "SELECT rowid FROM Customer_Details WHERE trim(Product_Name) = ?code ORDER BY rowid LIMIT 1";

} // namespace

QString select(const QString &columns)
{
    return QStringLiteral("SELECT %1 FROM Customer_Details WHERE %2").arg(columns, condition());
}

QString condition()
{
    return QStringLiteral("rowid = (%1)").arg(QLatin1String(kFirstMatch));
}

QVariantMap parameters()
{
    return {{QStringLiteral("code"), QString::fromLatin1(schema::ProductCode)}};
}

} // namespace kivo::productRow
