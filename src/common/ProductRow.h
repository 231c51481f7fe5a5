#pragma once

#include <QString>
#include <QVariantMap>

// The product's row of Customer_Details, found one way by every program: the first row in table
// order whose Product_Name, trimmed of blanks, is the product code. The shell, the start of the
// administration program, its settings page and the archive clear all read and write that row.
namespace kivo::productRow {

// "SELECT <columns> FROM Customer_Details WHERE ..." for the product row, with the ?code marker.
QString select(const QString &columns = QStringLiteral("*"));
// A WHERE condition (without "WHERE") that holds for the product row alone, with the ?code marker.
QString condition();
// The value of the ?code marker.
QVariantMap parameters();

} // namespace kivo::productRow
