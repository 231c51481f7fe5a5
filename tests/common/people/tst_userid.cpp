/*
 * Checks the drawing of User IDs and two small helpers that tidy names. A code is built from the
 * surname, the forename, three digits and three capitals, and its random parts mean that the tests
 * match patterns over many draws instead of fixed texts. Where a fixed result is needed, the
 * shared random source is seeded first. A caller can pass a function that says whether a code is
 * taken, and the drawing goes on until that function says no.
 */
#include "common/people/NameTidying.h"
#include "common/people/UserId.h"
#include "platform/Random.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestUserId : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void neverNineNeverApostrophe();
    void manyIdsInOneSecondAreDistinct();
    void takenCodeIsDrawnAgain();
    void removeCharacters();
    void tidyHyphen_data();
    void tidyHyphen();
};

// The pattern a code must match: name part, three digits 0-8, three capitals.
void TestUserId::format_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("forename");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("long names") << "Carter" << "Joanna" << "^CARJOA[0-8]{3}[A-Z]{3}$";
    // The first three characters O, ', N become O, O, N. "Jo" is one short, so a drawn capital
    // fills its third place.
    QTest::newRow("apostrophe becomes O") << "O'Neill" << "Jo" << "^OONJO[A-Z][0-8]{3}[A-Z]{3}$";
    QTest::newRow("two-letter names") << "Ng" << "Al" << "^NG[A-Z]AL[A-Z][0-8]{3}[A-Z]{3}$";
    QTest::newRow("one-letter surname") << "X" << "Yvonne" << "^X[A-Z]{2}YVO[0-8]{3}[A-Z]{3}$";
    QTest::newRow("blanks kept") << " de Vries" << "Ann" << "^ DEANN[0-8]{3}[A-Z]{3}$";
    QTest::newRow("hyphen kept") << "Le-Roy" << "Bo" << "^LE-BO[A-Z][0-8]{3}[A-Z]{3}$";
    QTest::newRow("lower case letters") << "smith" << "ella" << "^SMIELL[0-8]{3}[A-Z]{3}$";
    // An empty name adds nothing and is not filled up with drawn capitals, so this code has 9
    // characters where the others have 12.
    QTest::newRow("empty forename") << "Smith" << "" << "^SMI[0-8]{3}[A-Z]{3}$";
    // A letter whose capital is two letters stays one character: the code keeps its 12.
    QTest::newRow("sharp s") << QStringLiteral("Maßen") << QStringLiteral("ßo") << QStringLiteral("^MAßßO[A-Z][0-8]{3}[A-Z]{3}$");
}

void TestUserId::format()
{
    QFETCH(QString, surname);
    QFETCH(QString, forename);
    QFETCH(QString, pattern);
    // Letters and digits are drawn anew on each call, so one match would prove little.
    for (int i = 0; i < 50; ++i) {
        const QString code = Create_Unique_ID(surname, forename);
        QVERIFY2(QRegularExpression(pattern).match(code).hasMatch(), qPrintable(code));
    }
}

void TestUserId::neverNineNeverApostrophe()
{
    // Three digits a code make 6000 digits in all, enough for a 9 to show up if one could be
    // drawn.
    for (int i = 0; i < 2000; ++i) {
        const QString code = Create_Unique_ID(QStringLiteral("D'A"), QStringLiteral("'"));
        QCOMPARE(code.size(), 12);
        QVERIFY(!code.contains(u'9'));
        QVERIFY(!code.contains(u'\''));
    }
}

void TestUserId::manyIdsInOneSecondAreDistinct()
{
    QSet<QString> codes;
    // The set is captured by reference, so the check sees every code inserted after the lambda was
    // made.
    const auto taken = [&codes](const QString &code) { return codes.contains(code); };
    for (int i = 0; i < 10000; ++i) {
        const QString code = Create_Unique_ID(QStringLiteral("Carter"), QStringLiteral("Jo"), taken);
        QVERIFY(QRegularExpression(QStringLiteral("^CARJO[A-Z][0-8]{3}[A-Z]{3}$")).match(code).hasMatch());
        codes.insert(code);
    }
    QCOMPARE(codes.size(), 10000);
}

void TestUserId::takenCodeIsDrawnAgain()
{
    kivo::Random::instance().seed(7);
    const QString first = Create_Unique_ID(QStringLiteral("Ng"), QStringLiteral("Al"));
    // The same seed repeats the same sequence, so the first draw of the second call gives the code
    // already held in first. The function refuses it and accepts the next one, which makes two
    // questions.
    kivo::Random::instance().seed(7);
    int asked = 0;
    const QString second = Create_Unique_ID(QStringLiteral("Ng"), QStringLiteral("Al"),
                                            [&](const QString &code) {
                                                ++asked;
                                                return code == first;
                                            });
    QCOMPARE(asked, 2);
    QVERIFY(second != first);
}

void TestUserId::removeCharacters()
{
    // The character is replaced, not taken out: both texts have 7 characters. The change is made
    // in the caller's string as well as returned.
    QString source = QStringLiteral("O'N'EIL");
    const QString result = RemoveCharacters(source, u'\'', u'O');
    QCOMPARE(result, QStringLiteral("OONOEIL"));
    QCOMPARE(source, QStringLiteral("OONOEIL"));
}

void TestUserId::tidyHyphen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tidied");
    // Only a hyphen with a blank on both sides is closed up, and only the first such one in the
    // name.
    QTest::newRow("first spaced hyphen only") << "Carter - Jones - Brown" << "Carter-Jones - Brown";
    QTest::newRow("closed hyphen") << "Carter-Jones" << "Carter-Jones";
    QTest::newRow("half spaced") << "Carter -Jones" << "Carter -Jones";
    QTest::newRow("no hyphen") << "Carter" << "Carter";
}

void TestUserId::tidyHyphen()
{
    QFETCH(QString, name);
    QFETCH(QString, tidied);
    QCOMPARE(Tidy_Hyphen(name), tidied);
}

QTEST_APPLESS_MAIN(TestUserId)
#include "tst_userid.moc"
