/*
 * Makes the pictures, manuals and sounds from the source tables and holds them against the
 * manifest. generateContent drives one Run, which carries the manifest, the set of paths claimed
 * so far and the list of errors. The manifest has to be loaded first, because every output passes
 * through claim(), which looks its path up there. Recipe steps add their errors and go on, so one
 * run can report many faults; the sounds are made only if there were none. The check for unmade
 * files follows, and old files are removed only after a run without errors.
 */
#include "Generator.h"

#include "ArtPainter.h"
#include "ContentTable.h"
#include "platform/CursorFile.h"
#include "IconPainter.h"
#include "VerbalBank.h"
#include "matrices/ReasoningBank.h"
#include "words/ConstructionWords.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace kivo::content {

namespace {

// Each size is also the name of a folder, and the manifest has to list every button once for each.
const int kButtonSizes[] = {48, 32, 24};

// State of one run. It keeps a reference to the options, so they must outlive it.
class Run
{
public:
    explicit Run(const GeneratorOptions &options) : m_options(options), m_out(options.outDir) {}

    // An empty list means success. The steps append to it and carry on with the next row where
    // they can.
    QStringList errors;

    // Entries are keyed by the path exactly as written, so a recipe has to use the same case.
    bool loadManifest()
    {
        QString error;
        const auto entries = content::loadManifest(source(QStringLiteral("manifest")), &error);
        if (!entries) {
            errors << error;
            return false;
        }
        for (const ManifestEntry &e : *entries)
            m_manifest.insert(e.path, e);
        return true;
    }

    // Records the error itself, so a caller that gets nothing can simply leave.
    std::optional<ContentTable> table(const QString &name)
    {
        QString error;
        auto t = ContentTable::load(source(name), &error);
        if (!t)
            errors << error;
        return t;
    }

    // Checks a path against the manifest and claims it; returns the absolute path or an empty text.
    QString claim(const QString &relative, const QString &where)
    {
        if (!m_manifest.contains(relative)) {
            errors << QStringLiteral("%1: %2 is not listed in content/manifest").arg(where, relative);
            return {};
        }
        if (m_made.contains(relative)) {
            errors << QStringLiteral("%1: %2 is made twice").arg(where, relative);
            return {};
        }
        // Claimed before anything is written. A file whose writing then fails gives its own error
        // and is not reported by checkComplete as well.
        m_made.insert(relative);
        const QString path = m_out.filePath(relative);
        // The folder is made here, so the writers can open the returned path straight away.
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }

    // Claims the path, compares the size with the manifest and then writes in the format the
    // suffix names. Each failure adds an error and leaves this picture unwritten.
    void saveImage(const QImage &image, const QString &relative, const QString &where)
    {
        const QString path = claim(relative, where);
        if (path.isEmpty())
            return;
        // claim() has found the path in the manifest, so the lookup cannot add an empty entry.
        const ManifestEntry &entry = m_manifest[relative];
        // A width of 0 means that the manifest fixes no size.
        if (entry.width && (image.width() != entry.width || image.height() != entry.height)) {
            errors << QStringLiteral("%1: %2 is %3x%4, the manifest says %5x%6")
                          .arg(where, relative)
                          .arg(image.width())
                          .arg(image.height())
                          .arg(entry.width)
                          .arg(entry.height);
            return;
        }
        QString error;
        const QString suffix = QFileInfo(relative).suffix().toLower();
        bool ok = false;
        if (suffix == QLatin1String("cur")) {
            // The hot spot is the one pictures() stored for this row just before the call.
            ok = writeCursorFile(path, image, m_hotSpot, &error);
        } else {
            // A bitmap has no transparency: it stands on white.
            QImage toSave = image;
            if (suffix == QLatin1String("bmp")) {
                // The format has no alpha channel, so the picture is painted over white instead of
                // having its transparent pixels turn into arbitrary colours.
                toSave = QImage(image.size(), QImage::Format_RGB32);
                toSave.fill(Qt::white);
                QPainter p(&toSave);
                p.drawImage(0, 0, image);
            }
            QSaveFile file(path);
            // QSaveFile replaces the target only on commit, so a failed save leaves an earlier
            // file untouched. The suffix serves as the format name: "png" becomes "PNG".
            ok = file.open(QIODevice::WriteOnly) && toSave.save(&file, suffix.toUpper().toLatin1().constData())
                 && file.commit();
            if (!ok)
                error = file.errorString();
        }
        if (!ok)
            errors << QStringLiteral("%1: cannot write %2: %3").arg(where, relative, error);
    }

    // Columns are name, glyph and tile colour. One row gives a picture for each button size.
    void buttons()
    {
        const auto t = table(QStringLiteral("buttons.tsv"));
        if (!t)
            return;
        for (const ContentRow &row : t->rows) {
            const QString name = row.cell(0), glyph = row.cell(1);
            // A missing or unreadable colour gives an invalid QColor, which the check below
            // reports.
            const QColor tile(row.cell(2));
            if (name.isEmpty() || !tile.isValid()) {
                errors << QStringLiteral("%1: a button needs a name, a glyph and a tile colour").arg(t->where(row));
                continue;
            }
            for (int size : kButtonSizes) {
                const QImage image = drawButtonPicture(glyph, tile, size);
                if (image.isNull()) {
                    errors << QStringLiteral("%1: no glyph \"%2\"").arg(t->where(row), glyph);
                    // The remaining sizes are skipped so that a bad glyph is reported once and not
                    // once for each size.
                    break;
                }
                saveImage(image, QStringLiteral("Pictures/Buttons/%1/%2.png").arg(size).arg(name), t->where(row));
            }
        }
    }

    // Columns are path, drawer, size and drawer words.
    void pictures()
    {
        static const QRegularExpression sizeRx(QStringLiteral("^(\\d+)x(\\d+)$"));
        const auto t = table(QStringLiteral("pictures.tsv"));
        if (!t)
            return;
        for (const ContentRow &row : t->rows) {
            const QString relative = row.cell(0), drawer = row.cell(1);
            // "120x40" becomes 120 wide and 40 high. "0x32" also fits the pattern and is refused
            // later by drawPicture.
            const auto m = sizeRx.match(row.cell(2));
            if (!m.hasMatch()) {
                errors << QStringLiteral("%1: a picture needs a size WxH").arg(t->where(row));
                continue;
            }
            const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
            // Column 4 holds the drawer's words; column 5 only says what shows the picture.
            const QStringList options = row.cell(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QString error;
            const QImage image = drawPicture(drawer, size, options, &error);
            if (image.isNull()) {
                errors << QStringLiteral("%1: %2").arg(t->where(row), error);
                continue;
            }
            // Has to come before saveImage, which reads it for cursor files. Setting it for each
            // row keeps one pointer's hot spot from carrying over to the next.
            m_hotSpot = pointerHotSpot(drawer, size);
            saveImage(image, relative, t->where(row));
        }
    }

    // The matrix items' pictures, named by the reasoning bank that the template database is made from.
    void matrixItems()
    {
        // An exception from the bank becomes an ordinary error, so the later steps still run and
        // report theirs.
        try {
            const auto rows = loadReasoningBank(source(QStringLiteral("db/Reasoning_Items.tsv")), &errors);
            for (const MatrixPicture &picture : drawReasoningBank(rows))
                saveImage(picture.image, picture.relative, picture.where);
        } catch (const std::exception &e) {
            errors << QStringLiteral("matrix items: %1").arg(QString::fromUtf8(e.what()));
        }
    }

    // Only collects the jobs and claims their output paths; generateContent runs them later. A row
    // that fails its check adds an error and is left out, and the other sources are still read.
    QList<SoundJob> soundJobs()
    {
        QList<SoundJob> jobs;
        if (const auto t = table(QStringLiteral("sounds.tsv"))) {
            for (const ContentRow &row : t->rows) {
                SoundJob job;
                job.kind = SoundJob::Tone;
                job.label = t->where(row);
                // The cells after the path are joined and split again at blanks, so effects may
                // stand in one cell or several. "synth 0.2" and "sine 440" in two cells give four
                // arguments, and empty cells drop out.
                job.soxEffects = row.cells.mid(1).join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (job.soxEffects.isEmpty()) {
                    errors << QStringLiteral("%1: a tone needs sox effects").arg(job.label);
                    continue;
                }
                addJob(jobs, job, row.cell(0));
            }
        }
        if (const auto t = table(QStringLiteral("speech.tsv"))) {
            for (const ContentRow &row : t->rows) {
                SoundJob job;
                job.kind = SoundJob::Speech;
                job.label = t->where(row);
                bool ok = false;
                // ok also becomes false for a missing or empty cell, so the speed cannot be left
                // out.
                job.wordsPerMinute = row.cell(1).toInt(&ok);
                job.text = row.cells.mid(2).join(QLatin1Char(' '));
                if (!ok || job.wordsPerMinute < 80 || job.wordsPerMinute > 300 || job.text.isEmpty()) {
                    errors << QStringLiteral("%1: speech needs a speed (80 to 300 words a minute) and a text").arg(job.label);
                    continue;
                }
                addJob(jobs, job, row.cell(0));
            }
        }
        if (const auto t = table(QStringLiteral("digits.tsv"))) {
            for (const ContentRow &row : t->rows) {
                SoundJob job;
                job.kind = SoundJob::Digits;
                job.label = t->where(row);
                bool ok = false;
                job.wordsPerMinute = row.cell(1).toInt(&ok);
                job.text = row.cells.mid(2).join(QLatin1Char(' '));
                // Single digits with exactly one blank between them: "3 7 1" fits, "37 1" does
                // not. Digits in separate cells fit too, as the cells are joined with a blank.
                static const QRegularExpression digitsRx(QStringLiteral("^[0-9]( [0-9])*$"));
                if (!ok || job.wordsPerMinute < 80 || job.wordsPerMinute > 300 || !digitsRx.match(job.text).hasMatch()) {
                    errors << QStringLiteral("%1: digits need a speed (80 to 300 words a minute) and digits apart by blanks")
                                  .arg(job.label);
                    continue;
                }
                addJob(jobs, job, row.cell(0));
            }
        }
        // The made-up words of the word construction bank, from the rows the template database holds.
        for (const ConstructionWord &word : loadConstructionWords(source(QStringLiteral("db/WordConstructionItems.tsv")),
                                                                  source(QStringLiteral("words/syllables.tsv")), &errors)) {
            SoundJob job;
            job.kind = SoundJob::Speech;
            job.label = word.where;
            // The speed is one constant for the whole bank, so these words need no range check
            // here.
            job.wordsPerMinute = kConstructionWordsPerMinute;
            job.text = word.speech;
            addJob(jobs, job, word.relative);
        }
        // The six words of every link-word item, as the bank of the template database holds them.
        QString bankError;
        if (const auto bank = loadVerbalBank(source(QStringLiteral("db/VerbalIQ_Items.tsv")), &bankError)) {
            for (const WordClip &clip : verbalWordClips(*bank)) {
                SoundJob job;
                job.kind = SoundJob::Speech;
                // The label names only the file, so an error about one of these clips gives no
                // line.
                job.label = QStringLiteral("content/db/VerbalIQ_Items.tsv");
                // The buttons show the words with a capital; spoken so, espeak-ng reads some as names
                // ("Polish" as the nationality), so the clip says the word in lower case.
                job.text = clip.word.toLower();
                addJob(jobs, job, clip.path);
            }
        } else {
            errors << bankError;
        }
        return jobs;
    }

    // Takes the job by value and completes it with the output path and the longest play time. If
    // claim() refuses the path, the job is dropped, and the error is already recorded.
    void addJob(QList<SoundJob> &jobs, SoundJob job, const QString &relative)
    {
        job.output = claim(relative, job.label);
        if (job.output.isEmpty())
            return;
        // Stays unset when the manifest gives no window for the sound.
        job.window = m_manifest[relative].window;
        jobs << job;
    }

    // Columns are the output path and the source file in the content folder. Files are copied as
    // they are.
    void manuals()
    {
        const auto t = table(QStringLiteral("manuals.tsv"));
        if (!t)
            return;
        for (const ContentRow &row : t->rows) {
            const QString relative = row.cell(0);
            const QString html = source(row.cell(1));
            const QString path = claim(relative, t->where(row));
            if (path.isEmpty())
                continue;
            // QFile::copy does not overwrite, so without this a second run into the same folder
            // would fail.
            QFile::remove(path);
            if (!QFile::copy(html, path))
                errors << QStringLiteral("%1: cannot copy %2 to %3").arg(t->where(row), html, relative);
        }
    }

    // The counterpart of claim(): that one catches files made but not listed, this one files
    // listed but not made. It is meaningful only once every recipe has made its claims.
    void checkComplete()
    {
        QStringList missing;
        for (auto it = m_manifest.cbegin(); it != m_manifest.cend(); ++it)
            if (!m_made.contains(it.key()))
                missing << it.key();
        // The hash has no fixed order; sorting gives the same list each time.
        missing.sort();
        for (const QString &path : missing)
            errors << QStringLiteral("content/manifest: no recipe makes %1").arg(path);
    }

    // A file that an earlier run made and this run no longer makes would look like content the programs
    // may use: remove it. The record names only this generator's files, so what other build steps write
    // into the same folders stays.
    void removeStale(const QString &recordPath)
    {
        QFile record(recordPath);
        // On a first run there is no record, so nothing is removed.
        if (record.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QStringList previous = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            record.close();
            for (const QString &relative : previous) {
                // Files made again stay. A path with ".." is passed over, so that a line in the
                // record cannot climb out of the output folder that way.
                if (m_made.contains(relative) || relative.contains(QLatin1String("..")))
                    continue;
                // A file that is already gone makes remove() return false, which is neither logged
                // nor an error.
                if (QFile::remove(m_out.filePath(relative)) && m_options.log)
                    std::fprintf(stderr, "kivo-content: removed %s (no longer made)\n", qPrintable(relative));
            }
        }
        QStringList made(m_made.cbegin(), m_made.cend());
        made.sort();
        // The new record is written after the removals and replaces the old one only on commit. If
        // the run stops in between, the old record remains and the next run can finish the work.
        QSaveFile out(recordPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(made.join(QLatin1Char('\n')).toUtf8() + '\n') < 0
            || !out.commit())
            errors << QStringLiteral("cannot write %1: %2").arg(recordPath, out.errorString());
    }

private:
    QString source(const QString &name) const { return QDir(m_options.contentDir).filePath(name); }

    const GeneratorOptions &m_options;
    QDir m_out;
    QHash<QString, ManifestEntry> m_manifest;
    // Relative paths claimed in this run. It serves to catch duplicates, to find unmade files and
    // to write the record.
    QSet<QString> m_made;
    // Passed from pictures() to saveImage(), which uses it only for ".cur" files.
    QPoint m_hotSpot;
};

} // namespace

// Returns the errors; an empty list means that everything in the manifest was made.
QStringList generateContent(const GeneratorOptions &options)
{
    Run run(options);
    if (!run.loadManifest())
        return run.errors;
    QDir().mkpath(options.outDir);

    QString error;
    // Both tools are asked for their version before the first file is written, so a missing tool
    // stops the run early. The versions also go into the name of the cache folder.
    const auto espeak = toolVersion(options.tools.espeak, QStringLiteral("espeak-ng"), &error);
    if (!espeak)
        return {error};
    const auto sox = toolVersion(options.tools.sox, QStringLiteral("sox"), &error);
    if (!sox)
        return {error};

    run.buttons();
    run.pictures();
    run.matrixItems();
    run.manuals();
    const QList<SoundJob> jobs = run.soundJobs();
    // Stops before the sound tools are started for the jobs. Pictures and manuals of rows without
    // errors are already written by then.
    if (!run.errors.isEmpty())
        return run.errors;

    // Stands in for the cache when no work folder is given. It is deleted when the function
    // returns, so such a run keeps no sounds for the next one.
    QTemporaryDir scratch;
    // The cache is keyed by recipe and tool versions, so a new espeak-ng or sox makes everything again.
    const QString cacheDir = options.workDir.isEmpty()
                                 ? scratch.path()
                                 : QDir(options.workDir)
                                       .filePath(QStringLiteral("sounds-")
                                                 + QString::fromLatin1(QCryptographicHash::hash(
                                                       (*espeak + *sox).toUtf8(), QCryptographicHash::Sha1)
                                                       .toHex()
                                                       .left(12)));
    run.errors << runSoundJobs(jobs, options.tools, cacheDir);
    run.checkComplete();
    // After an error the set of made files may lack some whose row was merely faulty, and removing
    // by it would delete good files. Without a work folder there is no place for the record, so
    // nothing is removed.
    if (run.errors.isEmpty() && !options.workDir.isEmpty()) {
        QDir().mkpath(options.workDir);
        run.removeStale(QDir(options.workDir).filePath(QStringLiteral("made.txt")));
    }
    return run.errors;
}

} // namespace kivo::content
