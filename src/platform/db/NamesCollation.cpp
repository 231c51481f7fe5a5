#include "platform/db/NamesCollation.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>

#include <memory>

#include <sqlite3.h>

namespace kivo {

namespace {

// The program's locale; the "C" locale knows no alphabet beyond A-Z, so British English stands in.
QCollator *newNamesCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    auto *collator = new QCollator(locale);
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(false);
    collator->setIgnorePunctuation(false);
    collator->compare(QStringLiteral("a"), QStringLiteral("b")); // set up now, not in the first statement
    return collator;
}

int compareUtf16(void *collator, int lengthA, const void *a, int lengthB, const void *b)
{
    const QStringView viewA(static_cast<const char16_t *>(a), lengthA / 2);
    const QStringView viewB(static_cast<const char16_t *>(b), lengthB / 2);
    const int order = static_cast<QCollator *>(collator)->compare(viewA, viewB);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void destroyCollator(void *collator)
{
    delete static_cast<QCollator *>(collator);
}

} // namespace

bool registerNamesCollation(sqlite3 *db)
{
    // One collator a connection: a collator is not shared between threads.
    QCollator *collator = newNamesCollator();
    const int rc = sqlite3_create_collation_v2(db, kNamesCollation, SQLITE_UTF16_ALIGNED, collator, &compareUtf16,
                                               &destroyCollator);
    if (rc != SQLITE_OK)
        delete collator; // SQLite destroys it only once registered
    return rc == SQLITE_OK;
}

int compareNames(const QString &a, const QString &b)
{
    thread_local const std::unique_ptr<QCollator> collator(newNamesCollator());
    const int order = collator->compare(a, b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace kivo
