// The three item banks as the build ships them: the template database holds them in item order, each
// matrix item has exactly one answer that follows its rules (and that picture is the one in the place
// the bank names), the P-values make every reasoning level reachable, no misspelling of the word
// recognition bank is a word, and every word construction word is a made-up word spoken from its
// syllables' sounds.
#include "ContentTable.h"
#include "items/BankTable.h"
#include "matrices/MatrixItem.h"
#include "matrices/MatrixPainter.h"
#include "matrices/ReasoningBank.h"
#include "words/ConstructionWords.h"

#include "platform/WavInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "scoring/ReasoningLevel.h"
#include "scoring/ScoreLoader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kivo::content;

namespace {

// Checks what the build ships, under kProgramDir, against the tables it is made from, under
// kContentDir. The tests on items read rows through templateRows(), reasoningBank() or the word
// loaders, then compare them with the rules, the pictures, the sound files, the system's word list
// or a speech program's answer. The tests on refusals take a good table, spoil cells of it in
// memory, write it to a temporary folder and compare the loader's error list word for word. The
// word list is the one thing kept between tests; the rest is loaded afresh, so the tests do not
// depend on their order.
const QString kProgramDir = QStringLiteral(KIVO_PROGRAM_DIR);
const QString kContentDir = QStringLiteral(KIVO_CONTENT_DIR);
const QString kDictionary = QStringLiteral("/usr/share/dict/british-english");

QString media(const QString &relative) { return QDir(kProgramDir).filePath(relative); }
QString content(const QString &relative) { return QDir(kContentDir).filePath(relative); }

// The rows of a bank table of the shipped template database, in table order.
QList<QStringList> templateRows(const QString &sql)
{
    kivo::Connection db;
    db.openFile(QDir(kProgramDir).filePath(QStringLiteral("Data/KIVORuzaEmptyDatabase.mdb")));
    kivo::detail::Statement statement(db.handle(), sql);
    QList<QStringList> rows;
    // The cells of a row stand in the order of the SELECT's columns, which the callers rely on
    // when they index a row by number.
    while (statement.step()) {
        QStringList row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row << statement.value(i).toString();
        rows << row;
    }
    return rows;
}

const QSet<QString> &dictionary()
{
    // Built at the first call and kept for the rest of the run. The entries are lower-cased, so a
    // look-up must be in lower case too: a capitalised name in the list is found only by its
    // lower-case form. If the list cannot be opened the set stays empty.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        QFile file(kDictionary);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                set.insert(line.trimmed().toLower());
        return set;
    }();
    return words;
}

QList<ReasoningBankRow> reasoningBank()
{
    QStringList errors;
    // An error in the bank ends the whole program here. QVERIFY is no help in a function that
    // returns a value, since it leaves by a plain return.
    const auto rows = loadReasoningBank(content(QStringLiteral("db/Reasoning_Items.tsv")), &errors);
    if (!errors.isEmpty())
        qFatal("%s", qPrintable(errors.join(QLatin1Char('\n'))));
    return rows;
}

// A grid whose nine cells are all `base`, with `values` of one attribute laid out row by row.
MatrixGrid gridOf(Attribute attribute, const std::array<int, 9> &values)
{
    // Only the one attribute is set. The others stay as the grid's own construction leaves them,
    // so that a test can put its whole question to a single attribute.
    MatrixGrid grid;
    for (int i = 0; i < 9; ++i)
        grid[i].set(attribute, values[i]);
    return grid;
}

// Gives back the full path, or an empty string if the file cannot be opened. The file is closed,
// and so flushed, as the function returns, and a loader can read it at once. The caller must keep
// `dir` alive for as long as it uses the path, because the folder goes with it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.toUtf8());
    return file.fileName();
}

} // namespace

// Qt Test runs the private slots as tests, and takes one whose name ends in _data as the source of
// rows for the test of the same name. A new test must therefore be declared in this section, and a
// _data slot must match its test's name exactly.
class TestContentItems : public QObject
{
    Q_OBJECT

private slots:
    void matrixRulesDecideTheMissingCell_data();
    void matrixRulesDecideTheMissingCell();
    void everyMatrixItemHasExactlyOneFittingAnswer();
    void matrixFilesShowTheItems();
    void laterItemsCombineMoreRules();
    void reasoningLevelsAreAllReachable_data();
    void reasoningLevelsAreAllReachable();
    void badReasoningBanksAreRefused_data();
    void badReasoningBanksAreRefused();
    void wordRecognitionMisspellingsAreNoWords();
    void wordConstructionWordsAreMadeUp();
    void constructionWordsAreSpokenFromTheirSyllables();
    void rhymingSyllablesSoundAlike();
    void badConstructionRowsAreRefused();
};

void TestContentItems::matrixRulesDecideTheMissingCell_data()
{
    QTest::addColumn<int>("attribute");
    QTest::addColumn<QList<int>>("given");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    // Eight cells, row by row, then a value that completes them and one that does not.
    QTest::newRow("count rises along the rows") << int(Attribute::Count) << QList<int>{1, 2, 3, 1, 2, 3, 1, 2} << 3 << 2;
    // Read down a column: 2, 1, then 0. The bottom row is 0, 0 and so 0 again; a 1 would break the
    // third column.
    QTest::newRow("size falls down the columns") << int(Attribute::Size) << QList<int>{2, 2, 2, 1, 1, 1, 0, 0} << 0 << 1;
    // Directions count from 0 to 7 and wrap: the rows are 6, 7, 0, then 7, 0, 1, then 0, 1, 2.
    // This row fails if the rule compares plain numbers and takes the step from 7 to 0 as a fall.
    QTest::newRow("pointer turns round past up") << int(Attribute::Hand) << QList<int>{6, 7, 0, 7, 0, 1, 0, 1} << 2 << 6;
    // Four corners, wrapping after 3: the last row is 2, 3, 0.
    QTest::newRow("dot walks the corners") << int(Attribute::Dot) << QList<int>{0, 1, 2, 1, 2, 3, 2, 3} << 0 << 2;
    // The values 0, 3 and 5 each stand once in every row and column. The last row has 5 and 0, the
    // last column 5 and 0, so 3 is left; the wrong 0 would stand twice in both.
    QTest::newRow("each shape once a row and column") << int(Attribute::Shape) << QList<int>{0, 3, 5, 3, 5, 0, 5, 0} << 3 << 0;
    QTest::newRow("one shading a row") << int(Attribute::Fill) << QList<int>{1, 1, 1, 3, 3, 3, 0, 0} << 0 << 3;
    // The values are sets of bits, and the third cell is the exclusive or of the first two: 3 and
    // 6 give 5, 12 and 4 give 8, 9 and 3 give 10. The wrong value, 11, is what 9 and 3 give when
    // the stroke they share is kept.
    QTest::newRow("strokes of the first two, less those in both") << int(Attribute::Lines)
                                                                  << QList<int>{3, 6, 5, 12, 4, 8, 9, 3} << 10 << 11;
    // An attribute that is absent throughout, held as -1, counts as a rule too: a candidate that
    // brings a pointer in must be turned down.
    QTest::newRow("no pointer anywhere") << int(Attribute::Hand) << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1} << -1 << 4;
}

void TestContentItems::matrixRulesDecideTheMissingCell()
{
    QFETCH(int, attribute);
    QFETCH(QList<int>, given);
    QFETCH(int, right);
    QFETCH(int, wrong);
    const auto a = Attribute(attribute);
    std::array<int, 9> values{};
    // Copies as many values as the row gives, which must not be more than nine. Each row above
    // gives eight, leaving index 8 for the value under test.
    std::copy(given.begin(), given.end(), values.begin());
    values[8] = right;
    const MatrixGrid grid = gridOf(a, values);
    MatrixCell candidate = grid[8];
    QVERIFY(completesMatrix(grid, candidate));
    // The candidate now differs from the right cell in this attribute alone. The grid still holds
    // the right value in its ninth cell, so the check below holds only if the candidate is what
    // gets judged.
    candidate.set(a, wrong);
    QVERIFY(!completesMatrix(grid, candidate));
}

void TestContentItems::everyMatrixItemHasExactlyOneFittingAnswer()
{
    for (const ReasoningBankRow &row : reasoningBank()) {
        const MatrixItem item = makeMatrixItem(row.item, row.rightPlace);
        QList<int> fitting;
        QSet<QString> looks;
        // Places count from 1, as the bank writes them, while the answers are indexed from 0.
        for (int place = 1; place <= 6; ++place) {
            const MatrixCell &answer = item.answers[place - 1];
            if (completesMatrix(item.grid, answer))
                fitting << place;
            // The seven attributes strung together make a key for the answer. Answers that are
            // alike give the same key, so six keys in the set below mean six different answers.
            looks.insert(QString::fromLatin1(QByteArray::number(answer.shape) + QByteArray::number(answer.count)
                                             + QByteArray::number(answer.size) + QByteArray::number(answer.fill)
                                             + QByteArray::number(answer.hand) + QByteArray::number(answer.dot)
                                             + QByteArray::number(answer.lines)));
        }
        // Comparing whole lists catches three failures at once: no answer fits, more than one
        // fits, or the one that fits is in another place than the bank says.
        QVERIFY2(fitting == QList<int>{row.rightPlace},
                 qPrintable(QStringLiteral("item %1: answers that fit %2, the bank says %3")
                                .arg(row.item)
                                .arg(QString::fromLatin1(QTest::toString(fitting)))
                                .arg(row.rightPlace)));
        QCOMPARE(looks.size(), 6);
        // The ninth cell of the item's grid holds the solution, and the answer in the right place
        // must equal it in full, not merely satisfy the rules.
        QVERIFY(item.answers[row.rightPlace - 1] == item.grid[8]);
    }
    QCOMPARE(reasoningBank().first().rightPlace, 6);
}

void TestContentItems::matrixFilesShowTheItems()
{
    // The shipped files are the items' drawings: the matrix, and the right answer in its place, drawn
    // afresh give the same pixels; the six answers of an item all look different.
    for (const ReasoningBankRow &row : reasoningBank()) {
        const MatrixItem item = makeMatrixItem(row.item, row.rightPlace);
        const QImage grid(media(reasoningPictureFolder() + row.grid));
        // A picture that is missing or unreadable loads as a null image of size 0 by 0, so it
        // fails here.
        QCOMPARE(grid.size(), QSize(kMatrixSide, kMatrixSide));
        // Images of different pixel formats never compare equal, whatever they show, and a PNG may
        // load in another format than the drawing has. Both sides are therefore brought to RGB32.
        QVERIFY2(grid.convertToFormat(QImage::Format_RGB32) == drawMatrixGrid(item.grid), qPrintable(row.grid));
        QList<QImage> answers;
        for (const QString &name : row.answers) {
            answers << QImage(media(reasoningPictureFolder() + name)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(answers.last().size(), QSize(kAnswerSide, kAnswerSide));
        }
        QVERIFY2(answers.at(row.rightPlace - 1) == drawMatrixCell(item.grid[8]), qPrintable(row.grid));
        // Each of the 15 pairs is compared once, as j starts after i.
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                QVERIFY2(answers.at(i) != answers.at(j), qPrintable(QStringLiteral("%1: answers %2 and %3 look the same")
                                                                        .arg(row.grid)
                                                                        .arg(i + 1)
                                                                        .arg(j + 1)));
        // The missing corner is left blank for the right answer to lie over.
        QCOMPARE(grid.pixelColor(243 + 58, 243 + 58), QColor(228, 228, 228));
    }
}

void TestContentItems::laterItemsCombineMoreRules()
{
    // Gathers the different numbers of rules found in a run of items. A result of {1} thus means
    // that each item of the run has exactly one rule; a single item with two would make it {1, 2}.
    // The place given to makeMatrixItem is 1 throughout, since only the rules are looked at.
    auto rulesOf = [](int first, int last) {
        QList<qsizetype> counts;
        for (int n = first; n <= last; ++n)
            counts << makeMatrixItem(n, 1).rules.size();
        return QSet<qsizetype>(counts.begin(), counts.end());
    };
    QCOMPARE(rulesOf(0, 10), QSet<qsizetype>{1});
    QCOMPARE(rulesOf(11, 25), QSet<qsizetype>{2});
    QCOMPARE(rulesOf(26, 40), QSet<qsizetype>{3});
    for (qsizetype n : rulesOf(41, 56))
        QVERIFY(n >= 3);
    QCOMPARE(makeMatrixItem(0, 6).rules, QStringList{QStringLiteral("number: one, two, three along the rows")});
}

void TestContentItems::reasoningLevelsAreAllReachable_data()
{
    QTest::addColumn<QList<int>>("passed");
    QTest::addColumn<QList<int>>("failed");
    QTest::addColumn<int>("level");
    // Runs that the adaptive rule can give. Placed by the first three failed items:
    QTest::newRow("fails from the first probe on, back to item 9")
        << QList<int>{} << QList<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18} << 1;
    // Placed by the last three passed items:
    QTest::newRow("passes 16 to 20") << QList<int>{16, 17, 18, 19, 20} << QList<int>{21, 22, 23, 24} << 2;
    // By the rule above, items 25, 26 and 27 place this run.
    QTest::newRow("passes 23 to 27") << QList<int>{23, 24, 25, 26, 27} << QList<int>{28, 29, 30, 31} << 3;
    QTest::newRow("passes 31 to 35") << QList<int>{31, 32, 33, 34, 35} << QList<int>{36, 37, 38, 39} << 4;
    // The one row without a failed item, and the one for which the test expects the mode FAST.
    // Items 52 and 53 are in neither list, so they keep the mark of an item not given.
    QTest::newRow("passes everything") << QList<int>{49, 50, 51, 54, 55, 56} << QList<int>{} << 5;
}

void TestContentItems::reasoningLevelsAreAllReachable()
{
    QFETCH(QList<int>, passed);
    QFETCH(QList<int>, failed);
    QFETCH(int, level);
    // The P-values as the programs read them: from the shipped template database.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString copy = tmp.filePath(QStringLiteral("template.mdb"));
    // The connection opens a copy, so that nothing done through it can change the shipped
    // database.
    QVERIFY(QFile::copy(QDir(kProgramDir).filePath(QStringLiteral("Data/KIVORuzaEmptyDatabase.mdb")), copy));
    // Declared after tmp and so destroyed before it, while the folder that holds its file still
    // exists.
    kivo::Connection db;
    db.openFile(copy);
    const kivo::ReasoningPValues pValues = kivo::Load_Reasoning_PValues(db);
    kivo::ReasoningMarks marks;
    // Every item starts as not given; the two loops then overwrite those that the run reached. The
    // marks are indexed by item number, with the practice item at 0.
    marks.fill(QStringLiteral("---"));
    for (int n : passed)
        marks[n] = QStringLiteral("P");
    for (int n : failed)
        marks[n] = QStringLiteral("F");
    const kivo::ReasoningScore score = kivo::Score_Reasoning(marks, pValues);
    QCOMPARE(score.ReasoningLevel, level);
    QCOMPARE(score.TestMode, level == 5 ? QStringLiteral("FAST") : QStringLiteral("NORMAL"));
}

void TestContentItems::badReasoningBanksAreRefused_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("message");
    QTest::newRow("practice answer not sixth") << 2 << 7 << "3" << ":2: the practice item's right answer must be the sixth picture";
    QTest::newRow("name leaving the folder") << 5 << 0 << "../M03_grid.png" << ":5: \"../M03_grid.png\" is not a plain PNG file name";
    QTest::newRow("name used twice") << 9 << 3 << "M07_a2.png" << ":9: M07_a2.png is named twice";
    QTest::newRow("place 7") << 30 << 7 << "7" << ":30: Correct_answer_button must be 1 to 6";
    QTest::newRow("an easier item later") << 40 << 8 << "0.990" << ":40: P_Value rises; later items must be no easier";
}

void TestContentItems::badReasoningBanksAreRefused()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, message);
    QFile shipped(content(QStringLiteral("db/Reasoning_Items.tsv")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // Empty parts are kept, so that joining the lines again gives back the same text, a final line
    // break included, but for the cell changed below.
    QStringList lines = QString::fromUtf8(shipped.readAll()).split(QLatin1Char('\n'));
    QStringList cells = lines[line - 1].split(QLatin1Char('\t'));
    cells[column] = cell;
    lines[line - 1] = cells.join(QLatin1Char('\t'));
    QTemporaryDir tmp;
    const QString path = writeFile(tmp, QStringLiteral("Reasoning_Items.tsv"), lines.join(QLatin1Char('\n')));
    QStringList errors;
    QVERIFY(loadReasoningBank(path, &errors).isEmpty());
    // The whole list is compared: one bad cell must give exactly one message, with no others
    // following from it.
    QCOMPARE(errors, QStringList{path + message});

    // A bank one item short is refused as a whole.
    lines.removeAt(20);
    const QString shortPath = writeFile(tmp, QStringLiteral("short.tsv"), lines.join(QLatin1Char('\n')));
    errors.clear();
    QVERIFY(loadReasoningBank(shortPath, &errors).isEmpty());
    QCOMPARE(errors, QStringList{shortPath + QStringLiteral(": 56 items where the test needs 57")});
}

void TestContentItems::wordRecognitionMisspellingsAreNoWords()
{
    // Must come first: with no word list the set is empty, and the checks that a misspelling is no
    // word would pass without testing anything.
    QVERIFY2(QFile::exists(kDictionary), "the word list of the Debian package wbritish is needed");
    const auto rows = templateRows(QStringLiteral("SELECT Target_word, Distractor1, Distractor2, Distractor3, Distractor4 "
                                                  "FROM WordRecognitionItems ORDER BY rowid"));
    QCOMPARE(rows.size(), 48);
    QCOMPARE(rows.first(), (QStringList{"garden", "gardan", "gardin", "gardon", "graden"}));
    double shortBlock = 0, longBlock = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // The target is looked up as it is written, so one with a capital letter fails here. The
        // misspellings below are lower-cased first, so that a capital cannot hide a real word.
        QVERIFY2(dictionary().contains(row.at(0)), qPrintable(row.at(0) + QStringLiteral(" is not in the word list")));
        QCOMPARE(QSet<QString>(row.begin(), row.end()).size(), 5);
        for (int d = 1; d < 5; ++d)
            QVERIFY2(!dictionary().contains(row.at(d).toLower()),
                     qPrintable(QStringLiteral("item %1: \"%2\" is a word").arg(i + 5).arg(row.at(d))));
        // Sums that end as averages: the first twelve and the last twelve words each add a twelfth
        // of their length, so a word of six letters adds 0.5. The last block must come out more
        // than two letters longer on average.
        if (i < 12)
            shortBlock += row.at(0).size() / 12.0;
        if (i >= 36)
            longBlock += row.at(0).size() / 12.0;
    }
    // The blocks run from easy to hard; the hard words are longer.
    QVERIFY(longBlock > shortBlock + 2);
}

void TestContentItems::wordConstructionWordsAreMadeUp()
{
    // The first three columns are the word's own syllables in order, the other six the wrong ones
    // offered beside them.
    const auto rows = templateRows(QStringLiteral("SELECT Syllable1, Syllable2, Syllable3, extra1, extra2, extra3, extra4, "
                                                  "extra5, extra6 FROM WordConstructionItems ORDER BY rowid"));
    QCOMPARE(rows.size(), 48);
    QStringList errors;
    const QList<ConstructionWord> words = loadConstructionWords(content(QStringLiteral("db/WordConstructionItems.tsv")),
                                                                content(QStringLiteral("words/syllables.tsv")), &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(words.size(), 48);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // All nine must differ, or the same syllable would stand on offer twice.
        QCOMPARE(QSet<QString>(row.begin(), row.end()).size(), 9);
        const QString joined = row.mid(0, 3).join(QString());
        QVERIFY2(!dictionary().contains(joined), qPrintable(joined + QStringLiteral(" is a word")));
        // The word spoken as wcN.wav is made from the same row that the database holds.
        QCOMPARE(words.at(i).syllables, row.mid(0, 3));
        // The sound files count from 1, the rows from 0: the first row's word is wc1.wav.
        QCOMPARE(words.at(i).relative, QStringLiteral("Sounds/Spelling/wc%1.wav").arg(i + 1));
        const auto wav = kivo::readWavInfo(media(words.at(i).relative));
        // Guards the line below, which reads through the result.
        QVERIFY2(wav, qPrintable(words.at(i).relative));
        QVERIFY2(wav->seconds() > 0.4 && wav->seconds() < 2.5, qPrintable(words.at(i).relative));
    }
}

void TestContentItems::constructionWordsAreSpokenFromTheirSyllables()
{
    // Only the first stress mark is kept: those of r'Id and 'eIdZ are dropped as the three are
    // joined.
    QCOMPARE(joinSyllableSounds({QStringLiteral("p'0m"), QStringLiteral("r'Id"), QStringLiteral("'eIdZ")}),
             QStringLiteral("[[p'0mrIdeIdZ]]"));
    // When the first syllable has no stress mark, one is put before it and the second syllable's
    // is dropped.
    QCOMPARE(joinSyllableSounds({QStringLiteral("sVb"), QStringLiteral("r'oU")}), QStringLiteral("[['sVbroU]]"));
    // The hyphen keeps the n from blending into the k that follows.
    QCOMPARE(joinSyllableSounds({QStringLiteral("s'an"), QStringLiteral("k'Vt")}), QStringLiteral("[[s'an-kVt]]"));

    // espeak-ng reads each word back as the phonemes it was given: no letter of them is unknown or
    // dropped, no sound blends into the next syllable's, and the stress stays on the first syllable.
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    QVERIFY2(!espeak.isEmpty(), "espeak-ng is needed");
    QStringList errors;
    const auto words = loadConstructionWords(content(QStringLiteral("db/WordConstructionItems.tsv")),
                                             content(QStringLiteral("words/syllables.tsv")), &errors);
    QStringList texts;
    for (const ConstructionWord &word : words)
        texts << word.speech;
    QProcess process;
    // With -q nothing is spoken aloud, and -x prints the phonemes instead, which are read from
    // standard output below.
    process.start(espeak, {QStringLiteral("-v"), QStringLiteral("en-gb"), QStringLiteral("-q"), QStringLiteral("-x")});
    QVERIFY(process.waitForStarted());
    process.write(texts.join(QLatin1Char('\n')).toUtf8());
    // The program reads until its input ends. Without this it would go on waiting for more, and
    // the wait below would run out after 30 seconds.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    const QStringList heard = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line of phonemes is expected for each word sent, in the same order. The loop pairs them
    // by index, so a word split over two lines or lost must stop the test here.
    QCOMPARE(heard.size(), words.size());
    for (int i = 0; i < words.size(); ++i) {
        // Takes off the brackets that mark phoneme input: [[s'an-kVt]] becomes s'an-kVt.
        QString given = words.at(i).speech.mid(2);
        given.chop(2);
        QCOMPARE(heard.at(i).trimmed(), given);
    }
}

void TestContentItems::rhymingSyllablesSoundAlike()
{
    // A made-up syllable is sounded by its letters, so two that are spelt alike from the vowel on
    // ("bas", "ras") must sound alike from the vowel on; only a syllable that is itself a word (such as
    // "post") may keep the word's own sound.
    QString error;
    const auto table = ContentTable::load(content(QStringLiteral("words/syllables.tsv")), &error);
    QVERIFY2(table, qPrintable(error));
    // From the first of the five vowel letters to the end: "bas" and "ras" both give "as". The
    // letter y does not count as a vowel here.
    static const QRegularExpression rimeRx(QStringLiteral("[aeiou].*$"));
    QHash<QString, QPair<QString, QString>> firstOfRime; // written rime -> (syllable, sounded rime)
    QStringList problems;
    for (const ContentRow &row : table->rows) {
        const QString syllable = row.cell(0);
        if (dictionary().contains(syllable))
            continue;
        const QString rime = rimeRx.match(syllable).captured();
        // What follows the first stress mark, which stands right before the vowel: r'Id gives Id.
        // This is the sounded counterpart of the written rime.
        const QString sounded = row.cell(1).section(QLatin1Char('\''), 1);
        // The first syllable met with a rime sets the sound that later ones are held to.
        // Differences are gathered rather than failing at once, so one run names them all.
        const auto first = firstOfRime.constFind(rime);
        if (first == firstOfRime.cend())
            firstOfRime.insert(rime, {syllable, sounded});
        else if (first->second != sounded)
            problems << QStringLiteral("\"%1\" sounds its \"%2\" as %3, \"%4\" as %5")
                            .arg(syllable, rime, sounded, first->first, first->second);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestContentItems::badConstructionRowsAreRefused()
{
    QFile shipped(content(QStringLiteral("db/WordConstructionItems.tsv")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(shipped.readAll()).split(QLatin1Char('\n'));
    QStringList cells = lines[3].split(QLatin1Char('\t'));
    // Column 0 itself stays as it was, so the copy put into column 5 is what makes the pair.
    const QString first = cells[0];
    cells[5] = first;                  // a syllable twice
    cells[7] = QStringLiteral("Tup");  // upper case
    // It is in lower case, so it passes the check on letters and is refused for its missing sound
    // alone.
    cells[1] = QStringLiteral("zzq");  // a syllable with no sound
    lines[3] = cells.join(QLatin1Char('\t'));
    QTemporaryDir tmp;
    const QString path = writeFile(tmp, QStringLiteral("WordConstructionItems.tsv"), lines.join(QLatin1Char('\n')));
    QStringList errors;
    QVERIFY(loadConstructionWords(path, content(QStringLiteral("words/syllables.tsv")), &errors).isEmpty());
    const QString syllables = content(QStringLiteral("words/syllables.tsv"));
    // The loader must not stop at the first problem of a row: all three come out, in this order
    // rather than that of the columns. "Tup" is named for its capital only, not for a missing
    // sound as well.
    QCOMPARE(errors, (QStringList{path + QStringLiteral(":4: \"%1\" stands twice among the nine syllables").arg(first),
                                  path + QStringLiteral(":4: extra5 \"Tup\" is not a syllable of lower-case letters"),
                                  path + QStringLiteral(":4: no sound for the syllable \"zzq\" in ") + syllables}));
}

// Supplies main(), which runs the slots above. The include after it is needed because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestContentItems)
#include "tst_content_items.moc"
