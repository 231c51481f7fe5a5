#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Customer_Details with another product's row first, then this product's row padded with blanks,
// then a later exact row. Every program must take the padded row: the first in table order whose
// trimmed Product_Name is the product code.
inline void writePaddedProductRows(const QString &database, const QString &padded, const QString &later)
{
    kivo::Connection c;
    c.openFile(database);
    c.execute(QStringLiteral("DELETE FROM Customer_Details"));
    const QString insert = QStringLiteral("INSERT INTO Customer_Details (Product_Name, Institution, Admin_Password, "
                                          "Xtra_Integer) VALUES (?name, ?institution, ?password, 0)");
    c.execute(insert, {{"name", "OTHERPRODUCT"}, {"institution", "Other"}, {"password", "other"}});
    c.execute(insert, {{"name", " KIVOPLUS "}, {"institution", "Padded"}, {"password", padded}});
    c.execute(insert, {{"name", "KIVOPLUS"}, {"institution", "Later"}, {"password", later}});
}
