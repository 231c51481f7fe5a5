#pragma once
// The word recognition tests' set-up on top of the assessment program's: one registered person, a
// bank of 48 items whose real word of item n is "real<n>", short wave files for every sound of the
// test, a manual monotonic clock, a seeded generator and a fixed day.

#include "AssessmentFixture.h"
#include "WavWriter.h"

#include "assessment/services/ItemBanks.h"
#include "assessment/services/TestRecord.h"
#include "assessment/wordrecognition/WordRecognition.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/TenthsTimer.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Recordset.h"

#include <QMap>
#include <QPushButton>

class WordRecognitionFixture : public AssessmentFixture
{
public:
    static constexpr char kCode[] = "SMIANN000ABC";

    WordRecognitionFixture()
    {
        makeDatabase(database, 1);
        kivo::Connection c;
        c.openFile(database);
        c.beginImmediate();
        for (int n = 5; n <= 52; ++n)
            c.execute("INSERT INTO WordRecognitionItems VALUES (?t, ?a, ?b, ?c, ?d)",
                      {{"t", realWord(n)},
                       {"a", QStringLiteral("fa%1").arg(n)},
                       {"b", QStringLiteral("fb%1").arg(n)},
                       {"c", QStringLiteral("fc%1").arg(n)},
                       {"d", QStringLiteral("fd%1").arg(n)}});
        c.commit();
        assessmentState().dataConnectionString = kivo::connectionStringFor(database);
        assessmentState().CurrentStudent.StudentCode = QString::fromLatin1(kCode);

        QDir().mkpath(program + "/Sounds/Reading");
        QDir().mkpath(program + "/SYSTEM");
        for (const char *name : {"R_Intro1", "R_Intro2", "R_Intro3", "R_Intro4", "R_Intro5", "R_Intro6", "correct",
                                 "not_right", "tryanother", "tryagain2", "readytostart", "asquickly", "remember"})
            wave(QStringLiteral("Sounds/Reading/%1.wav").arg(QLatin1String(name)), 100);
        wave("SYSTEM/miniklik.wav", 20);
        wave("SYSTEM/default.wav", 50);

        kivo::SoundPlayer::clearPlayed();
        kivo::TenthsTimer::useManualClock(true);
        kivo::Random::instance().seed(27);
        kivo::Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        WordRecognition::sitting.setWordTimeLimit(WordRecognition::sitting.NormalTimeLimit);
    }

    ~WordRecognitionFixture()
    {
        kivo::TenthsTimer::useManualClock(false);
        kivo::Clock::reset();
        kivo::SoundPlayer::setTestMode(true);
    }

    static QString realWord(int n) { return QStringLiteral("real%1").arg(n); }

    // A wave of silence of `ms` milliseconds in the program folder.
    void wave(const QString &relative, int ms) const
    {
        QVERIFY(wavtest::writeFile(program + "/" + relative, wavtest::wave(1, 8000, 16, 8 * ms)));
    }

    // The sounds played since the last clear, by file name, without the click sound.
    static QStringList sounds()
    {
        QStringList names;
        for (const QString &path : kivo::SoundPlayer::played()) {
            const QString name = QFileInfo(path).fileName();
            if (name != QLatin1String("miniklik.wav"))
                names << name;
        }
        return names;
    }

    // The words on show on a screen, sorted.
    static QStringList wordsOnShow(QWidget *screen)
    {
        QStringList words;
        for (QPushButton *b : buttons(screen))
            if (!b->isHidden())
                words << b->text();
        words.sort();
        return words;
    }

    static QList<QPushButton *> buttons(QWidget *screen)
    {
        QList<QPushButton *> list;
        for (int i = 0; i < 20; ++i)
            list << screen->findChild<QPushButton *>(QStringLiteral("ResponseButton(%1)").arg(i));
        return list;
    }

    // The button on show with `word`, or with any other word when `other` is set.
    static QPushButton *buttonWith(QWidget *screen, const QString &word, bool other = false)
    {
        for (QPushButton *b : buttons(screen))
            if (!b->isHidden() && (b->text() == word) != other)
                return b;
        return nullptr;
    }

    // Clicks the real word or another word, as the user would.
    static void answer(QWidget *screen, const QString &realWord, bool right)
    {
        QPushButton *b = buttonWith(screen, realWord, !right);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The saved row holds each item's mark and time (0 for the items not given), and the person's row
    // the done-flag and today's date.
    void compareSaved(const QMap<int, int> &marks, const QMap<int, int> &times) const
    {
        const QVariantMap result = row("Word_Recognition");
        for (int n = 5; n <= 52; ++n) {
            QCOMPARE(result.value(QStringLiteral("R%1").arg(n - 4)).toInt(), marks.value(n, 0));
            QCOMPARE(result.value(QStringLiteral("T%1").arg(n - 4)).toInt(), times.value(n, 0));
        }
        const QVariantMap person = row("People");
        QCOMPARE(person.value("Reading").toInt(), 1);
        QCOMPARE(person.value("Reading_Date").toString(), QStringLiteral("2026-12-17"));
    }

    // The person's row of a table, by column.
    QVariantMap row(const QString &table) const
    {
        kivo::Connection c;
        c.openFile(database);
        kivo::Recordset rs;
        rs.open(c, QStringLiteral("SELECT * FROM \"%1\" WHERE StudentCode = ?c").arg(table), kivo::LockType::ReadOnly,
                {{"c", QString::fromLatin1(kCode)}});
        QVariantMap values;
        if (rs.eof())
            return values;
        for (const QString &f : rs.fieldNames())
            values.insert(f, rs.field(f));
        return values;
    }
};
