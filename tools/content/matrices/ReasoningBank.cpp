/*
 * Reads the reasoning bank into checked rows and turns those rows into named pictures.
 * loadReasoningBank collects the faults of all rows in one pass and hands rows back only if it
 * found none. drawReasoningBank checks nothing itself, so it must be given rows that came from
 * there. Each row carries the item number, the right place and the file names, and makeMatrixItem
 * supplies what is drawn.
 */
#include "ReasoningBank.h"

#include "items/BankTable.h"
#include "MatrixPainter.h"

#include <QRegularExpression>
#include <QSet>

namespace kivo::content {

namespace {
// The reasoning level reads the P-values of the main test only (items 6 to 56).
constexpr int kFirstMainItem = 6;
} // namespace

QList<ReasoningBankRow> loadReasoningBank(const QString &path, QStringList *errors)
{
    QString error;
    const auto table = BankTable::load(path, &error);
    if (!table) {
        *errors << error;
        return {};
    }
    if (table->rows.size() != kReasoningBankItems) {
        *errors << QStringLiteral("%1: %2 items where the test needs %3")
                       .arg(path)
                       .arg(table->rows.size())
                       .arg(kReasoningBankItems);
        return {};
    }
    // Names only: the screens put the picture folder in front, and a name must not lead out of it.
    static const QRegularExpression nameRx(QStringLiteral("^[A-Za-z0-9_]+\\.png$"));
    // Names are kept in lower case over the whole bank, so "A1.png" and "a1.png" clash, as they
    // would on a file system that ignores case.
    QSet<QString> names;
    QList<ReasoningBankRow> rows;
    // The caller's list may already hold messages; this count tells them from the faults found
    // below.
    const int before = int(errors->size());
    for (int r = 0; r < table->rows.size(); ++r) {
        ReasoningBankRow row;
        row.item = r;
        row.where = table->where(r);
        row.grid = table->cell(r, QStringLiteral("URL_to_grid_picture"));
        // answers[k] belongs to place k + 1, while rightPlace stays 1-based: a rightPlace of 6
        // means answers[5].
        for (int k = 0; k < 6; ++k)
            row.answers[k] = table->cell(r, QStringLiteral("URL_to_button_%1").arg(k + 1));
        QStringList all{row.grid};
        all += QStringList(row.answers.begin(), row.answers.end());
        for (const QString &name : all) {
            if (!nameRx.match(name).hasMatch())
                *errors << QStringLiteral("%1: \"%2\" is not a plain PNG file name").arg(row.where, name);
            else if (names.contains(name.toLower()))
                *errors << QStringLiteral("%1: %2 is named twice").arg(row.where, name);
            names.insert(name.toLower());
        }
        bool ok = false;
        row.rightPlace = table->cell(r, QStringLiteral("Correct_answer_button")).toInt(&ok);
        if (!ok || row.rightPlace < 1 || row.rightPlace > 6)
            *errors << QStringLiteral("%1: Correct_answer_button must be 1 to 6").arg(row.where);
        else if (r == 0 && row.rightPlace != 6)
            *errors << QStringLiteral("%1: the practice item's right answer must be the sixth picture").arg(row.where);
        // The order check starts with item 7 against item 6; earlier items may rise. After 0.85, a
        // value of 0.80 or 0.85 passes and 0.90 is reported.
        row.pValue = table->cell(r, QStringLiteral("P_Value")).toDouble(&ok);
        if (!ok || row.pValue <= 0 || row.pValue >= 1)
            *errors << QStringLiteral("%1: P_Value must lie between 0 and 1").arg(row.where);
        else if (r > kFirstMainItem && row.pValue > rows.last().pValue)
            *errors << QStringLiteral("%1: P_Value rises; later items must be no easier").arg(row.where);
        // Faulty rows are appended too, so that rows.last() is the row just before in the next
        // round.
        rows << row;
    }
    return errors->size() == before ? rows : QList<ReasoningBankRow>{};
}

// Gives seven pictures a row, the matrix first and then places 1 to 6, so 57 rows make 399.
QList<MatrixPicture> drawReasoningBank(const QList<ReasoningBankRow> &rows)
{
    QList<MatrixPicture> pictures;
    for (const ReasoningBankRow &row : rows) {
        const MatrixItem item = makeMatrixItem(row.item, row.rightPlace);
        pictures << MatrixPicture{reasoningPictureFolder() + row.grid, drawMatrixGrid(item.grid), row.where};
        for (int k = 0; k < 6; ++k)
            pictures << MatrixPicture{reasoningPictureFolder() + row.answers[k], drawMatrixCell(item.answers[k]), row.where};
    }
    return pictures;
}

} // namespace kivo::content
