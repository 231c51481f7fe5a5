#pragma once
// The word construction tests' set-up on top of the assessment program's: one registered person, a
// bank of 48 items whose item n is the syllables "a<n>", "b<n>", "c<n>" with the extras "x1n<n>" ..
// "x6n<n>", short wave files for every sound of the test, a manual monotonic clock, a seeded
// generator and a fixed day; and the user's moves on the slots, the grid and the arrow.

#include "AssessmentFixture.h"
#include "WavWriter.h"

#include "assessment/services/ItemBanks.h"
#include "assessment/services/TestRecord.h"
#include "assessment/wordconstruction/SyllableBoard.h"
#include "assessment/nonverbal/PictureButton.h"
#include "assessment/wordconstruction/WordConstruction.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/TenthsTimer.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Recordset.h"

#include <QPushButton>

class WordConstructionFixture : public AssessmentFixture
{
public:
    static constexpr char kCode[] = "SMIANN000ABC";

    WordConstructionFixture()
    {
        makeDatabase(database, 1);
        kivo::Connection c;
        c.openFile(database);
        c.beginImmediate();
        for (int n = 3; n <= 50; ++n) {
            const QStringList row = syllablesOf(n) + extrasOf(n);
            c.execute("INSERT INTO WordConstructionItems VALUES (?a, ?b, ?c, ?d, ?e, ?f, ?g, ?h, ?i)",
                      {{"a", row[0]}, {"b", row[1]}, {"c", row[2]}, {"d", row[3]}, {"e", row[4]},
                       {"f", row[5]}, {"g", row[6]}, {"h", row[7]}, {"i", row[8]}});
        }
        c.commit();
        assessmentState().dataConnectionString = kivo::connectionStringFor(database);
        assessmentState().CurrentStudent.StudentCode = QString::fromLatin1(kCode);

        QDir().mkpath(program + "/Sounds/Spelling");
        QDir().mkpath(program + "/SYSTEM");
        for (const char *name : {"wci_intro", "wci_instrux", "wci_instrux2", "wcp1", "wcp2", "wci_yescorrect",
                                 "wci_tryanother", "wci_notcorrect", "wci_hereiscorrect", "wci_pleasetry",
                                 "wci_instrux3"})
            wave(QStringLiteral("Sounds/Spelling/%1.wav").arg(QLatin1String(name)), 100);
        for (int w = 1; w <= 48; ++w)
            wave(QStringLiteral("Sounds/Spelling/wc%1.wav").arg(w), 50);
        wave("SYSTEM/miniklik.wav", 20);
        wave("SYSTEM/default.wav", 50);

        kivo::SoundPlayer::clearPlayed();
        kivo::TenthsTimer::useManualClock(true);
        kivo::Random::instance().seed(28);
        kivo::Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        WordConstruction::sitting.setWordTimeLimit(WordConstruction::sitting.NormalTimeLimit);
    }

    ~WordConstructionFixture()
    {
        kivo::TenthsTimer::useManualClock(false);
        kivo::Clock::reset();
        kivo::SoundPlayer::setTestMode(true);
    }

    static QStringList syllablesOf(int n)
    {
        return {QStringLiteral("a%1").arg(n), QStringLiteral("b%1").arg(n), QStringLiteral("c%1").arg(n)};
    }
    static QStringList extrasOf(int n)
    {
        QStringList extras;
        for (int k = 1; k <= 6; ++k)
            extras << QStringLiteral("x%1n%2").arg(k).arg(n);
        return extras;
    }

    void wave(const QString &relative, int ms) const
    {
        QVERIFY(wavtest::writeFile(program + "/" + relative, wavtest::wave(1, 8000, 16, 8 * ms)));
    }

    // The sounds played since the last clear, by file name; the click sound only when asked.
    static QStringList sounds(bool withClicks = false)
    {
        QStringList names;
        for (const QString &path : kivo::SoundPlayer::played()) {
            const QString name = QFileInfo(path).fileName();
            if (withClicks || name != QLatin1String("miniklik.wav"))
                names << name;
        }
        return names;
    }
    static int clicks() { return int(sounds(true).count(QStringLiteral("miniklik.wav"))); }

    static QWidget *screen() { return Navigation::current(); }

    // The syllables on show on the grid, sorted.
    static QStringList gridOnShow()
    {
        QStringList words;
        for (int i = 0; i < 9; ++i) {
            auto *b = screenChild<QPushButton>(QStringLiteral("Matrix(%1)").arg(i).toLatin1().constData());
            if (b && !b->isHidden())
                words << b->text();
        }
        words.sort();
        return words;
    }

    // The three slots' captions, left to right.
    static QStringList slotRow()
    {
        QStringList row;
        for (int i = 0; i < 3; ++i)
            row << screenChild<QPushButton>(QStringLiteral("TopGrid(%1)").arg(i).toLatin1().constData())->text();
        return row;
    }

    // Clicks the grid button on show with this syllable, as the user would.
    static void pick(const QString &syllable)
    {
        for (int i = 0; i < 9; ++i) {
            auto *b = screenChild<QPushButton>(QStringLiteral("Matrix(%1)").arg(i).toLatin1().constData());
            if (b && !b->isHidden() && b->text() == syllable) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no syllable %1 on show").arg(syllable)));
    }
    static void pick(const QStringList &syllables)
    {
        for (const QString &s : syllables)
            pick(s);
    }
    static void clickSlot(int index)
    {
        QTest::mouseClick(screenChild<QPushButton>(QStringLiteral("TopGrid(%1)").arg(index).toLatin1().constData()),
                          Qt::LeftButton);
    }
    static void clickArrow()
    {
        auto *arrow = screenChild<PictureButton>("Image1");
        QVERIFY(arrow);
        QTest::mouseClick(arrow, Qt::LeftButton);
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
