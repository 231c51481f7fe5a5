#pragma once
// Set-up of the verbal reasoning tests: a test taker, a verbal bank of 102 items (item 1 the
// practice item with the five feedback words, item n's link word "Link<n>"), an image database whose
// item n shows pictures 2n - 1 and 2n (each one flat colour), short silent wave files for every
// sound of the test, and the tests menu on show.

#include "LoginFixture.h"

#include "WavWriter.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/verbal/SoundWordButton.h"
#include "assessment/verbal/VerbalItemPanel.h"
#include "assessment/verbal/VerbalItems.h"
#include "platform/SoundPlayer.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>

class VerbalFixture : public AssessmentFixture
{
public:
    static constexpr char kCode[] = "ADAZOE123ABC";
    QString imageDatabase;

    // The colour of picture `id`.
    static QColor colourOf(qint32 id) { return QColor(QColor::fromHsv(int(id * 7) % 360, 200, 120 + int(id % 100)).rgb()); }

    // The bank's words of item n, link word first (item 2 as the bank holds it, not as shown).
    static QStringList bankWords(int n)
    {
        if (n == 1)
            return {"Sweet", "Skin", "Cold", "Yellow", "Chocolate", "Sharp"};
        if (n == 2)
            return {"Spoon", "Cup", "Plate", "Bowl", "Jug", "Pan"};
        QStringList words{QStringLiteral("Link%1").arg(n)};
        for (int d = 1; d <= 5; ++d)
            words << QStringLiteral("Item%1Word%2").arg(n).arg(d + 1);
        return words;
    }

    explicit VerbalFixture(int bankRows = 102, int indexRows = 102)
    {
        makeDatabase(database);
        addPerson(database, person(QString::fromLatin1(kCode), "adams", "Zoe", "05/03/85"));
        {
            kivo::Connection c;
            c.openFile(database);
            c.beginImmediate();
            for (int n = 1; n <= bankRows; ++n) {
                const QStringList w = bankWords(n);
                c.execute("INSERT INTO VerbalIQ_Items (bmp_1, bmp_2, [Link word], Dist1, Dist2, Dist3, Dist4, Dist5) "
                          "VALUES ('a.bmp', 'b.bmp', ?l, ?d1, ?d2, ?d3, ?d4, ?d5)",
                          {{"l", w[0]}, {"d1", w[1]}, {"d2", w[2]}, {"d3", w[3]}, {"d4", w[4]}, {"d5", w[5]}});
            }
            c.commit();
        }
        imageDatabase = dataFolder + "image_database.mdb";
        {
            kivo::Connection c;
            c.createFile(imageDatabase);
            kivo::schema::createImageDatabase(c);
            c.beginImmediate();
            for (int n = 1; n <= indexRows; ++n)
                c.execute("INSERT INTO VIQ_Indeces_Table (ID1, ID2) VALUES (?a, ?b)", {{"a", 2 * n - 1}, {"b", 2 * n}});
            for (int id = 1; id <= 2 * indexRows; ++id)
                c.execute("INSERT INTO images (id, data) VALUES (?i, ?d)", {{"i", id}, {"d", png(colourOf(id))}});
            c.commit();
        }
        const QString sounds = program + "/Sounds/VerbalIQ/";
        QDir().mkpath(sounds);
        const QByteArray silence = wavtest::wave(1, 22050, 16, 2205); // a tenth of a second
        for (int s = 1; s <= 20; ++s)
            wavtest::writeFile(sounds + QStringLiteral("Verbal%1.wav").arg(s, 2, 10, QLatin1Char('0')), silence);
        for (int n = 1; n <= 102; ++n)
            for (int w = 1; w <= 6; ++w)
                wavtest::writeFile(sounds + wordSoundName(n, w), silence);
    }

    static QByteArray png(const QColor &colour)
    {
        QImage image(38, 25, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Starts the program, logs Zoe in and shows the tests menu.
    void toTestsMenu()
    {
        QVERIFY(start());
        assessmentState().CurrentStudent.StudentCode = QString::fromLatin1(kCode);
        Navigation::show("Form42");
        settle();
    }

    // The verbal test opened from the tests menu: its title card.
    void openVerbalTest()
    {
        AssessmentTests::open(AssessmentTests::Test::VerbalReasoning);
        settle();
    }

    // The sounds played since the last call, by file name.
    static QStringList takeSounds()
    {
        QStringList names;
        for (const QString &path : kivo::SoundPlayer::played())
            names << QFileInfo(path).fileName();
        kivo::SoundPlayer::clearPlayed();
        return names;
    }

    static QStringList captions(VerbalItemPanel *panel)
    {
        QStringList out;
        for (int k = 0; k < 6; ++k)
            out << panel->wordButton(k)->Caption();
        return out;
    }

    // The colour a picture box shows at its top-left corner (invalid when it shows none).
    static QColor pictureColour(VerbalItemPanel *panel, int index)
    {
        const QPixmap p = panel->picture(index)->pixmap();
        return p.isNull() ? QColor() : p.toImage().pixelColor(0, 0);
    }

    // Presses a word button as the user does.
    static void pressWord(VerbalItemPanel *panel, const QString &word)
    {
        for (int k = 0; k < 6; ++k)
            if (panel->wordButton(k)->Caption() == word) {
                QTest::mouseClick(panel->wordButton(k), Qt::LeftButton);
                return;
            }
        QFAIL(qPrintable("no button shows " + word));
    }

    static void pressOk(VerbalItemPanel *panel)
    {
        QTest::mouseClick(panel->okButton(), Qt::LeftButton);
        settle();
    }
};
