/*
 * Feeds IniFile a small product settings text and checks what comes back for a section and key.
 * The table in value_data drives value(), which parses the same sample afresh for each row, so
 * rows cannot influence one another. The last test goes through a real file instead, first absent
 * and then present, to cover load() and the byte-order mark. No state outlives a test: the file
 * lives in a temporary directory that is removed with its object.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using kivo::IniFile;

class TstIniFile : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void loadReadsFileAndMissingFileIsNullopt();
};

// One line per parsing rule, with Windows line ends so that a stray carriage return would show up
// in the values. Backslashes are doubled for C++, so the share path really starts with two.
// Versionnumber and versionnumber differ just in case and count as one key, of which the first,
// 5.1, wins.
static const QByteArray sample =
    "; product settings\r\n"
    "[SETUP]\r\n"
    "productid = 20513\r\n"
    "\r\n"
    "[Settings]\r\n"
    "database_sharepath=\\\\server\\share\\kivo\\\r\n"
    "adminpdf =  Manuals\\Admin Guide, 2nd ed.pdf  \r\n"
    "formula=a=b=c\r\n"
    ";database=commented out\r\n"
    "   ; indented comment=yes\r\n"
    "empty=\r\n"
    "Versionnumber=5.1\r\n"
    "versionnumber=9.9\r\n"
    "quoted = \"/srv/kivo\" \r\n"
    "single='C:\\Data'\r\n"
    "inner=say \"hi\"\r\n"
    "unpaired=\"open\r\n"
    "mixed=\"both'\r\n"
    "onequote=\"\r\n"
    "no equals sign here\r\n"
    "[ other ]\r\n"
    "database=KIVORuzaData.mdb\r\n";

void TstIniFile::value_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain value, blanks round '=' trimmed") << "SETUP" << "productid" << true << "20513";
    QTest::newRow("section and key in other case") << "setup" << "PRODUCTID" << true << "20513";
    QTest::newRow("backslashes kept verbatim") << "SETTINGS" << "database_sharepath" << true
                                               << "\\\\server\\share\\kivo\\";
    QTest::newRow("commas kept, outer blanks trimmed") << "settings" << "AdminPdf" << true
                                                       << "Manuals\\Admin Guide, 2nd ed.pdf";
    QTest::newRow("value after the first '='") << "SETTINGS" << "formula" << true << "a=b=c";
    QTest::newRow("empty value is found and empty") << "SETTINGS" << "empty" << true << "";
    QTest::newRow("first of a repeated key") << "SETTINGS" << "versionnumber" << true << "5.1";
    QTest::newRow("double quotes round the value dropped") << "SETTINGS" << "quoted" << true << "/srv/kivo";
    QTest::newRow("single quotes round the value dropped") << "SETTINGS" << "single" << true << "C:\\Data";
    QTest::newRow("quotes inside the value kept") << "SETTINGS" << "inner" << true << "say \"hi\"";
    QTest::newRow("an unpaired quote kept") << "SETTINGS" << "unpaired" << true << "\"open";
    QTest::newRow("different quotes kept") << "SETTINGS" << "mixed" << true << "\"both'";
    // Here the single character is both first and last, so a check of the two ends alone would
    // take it for a pair. A pair needs two characters.
    QTest::newRow("a lone quote kept") << "SETTINGS" << "onequote" << true << "\"";
    QTest::newRow("commented key is missing") << "SETTINGS" << "database" << false << "";
    // Split at '=' after trimming, that line would yield exactly this key with the value "yes";
    // asking for it proves that the line was dropped as a comment.
    QTest::newRow("indented comment is skipped") << "SETTINGS" << "; indented comment" << false << "";
    QTest::newRow("key of another section") << "SETUP" << "database" << false << "";
    QTest::newRow("section name with blanks inside brackets") << "OTHER" << "database" << true
                                                              << "KIVORuzaData.mdb";
    QTest::newRow("missing section") << "NOPE" << "productid" << false << "";
    QTest::newRow("line without '=' is no key") << "SETTINGS" << "no equals sign here" << false << "";
}

void TstIniFile::value()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, expected);

    const IniFile ini = IniFile::parse(sample);
    const std::optional<QString> v = ini.value(section, key);
    // Presence is compared before content, since "empty=" must give a found, empty string while an
    // absent key gives nullopt. The expected text of a not-found row is never looked at.
    QCOMPARE(v.has_value(), found);
    if (found)
        QCOMPARE(*v, expected);
}

void TstIniFile::loadReadsFileAndMissingFileIsNullopt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("product.ini");
    // Has to run before the file is created below, as the same path serves both halves of the
    // test.
    QVERIFY(!IniFile::load(path).has_value());

    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // If the mark stayed in the text, the first line would not begin with '[' and the section
    // would be lost. Plain line feeds are used here, against the sample's carriage return pairs.
    f.write("\xEF\xBB\xBF[SETTINGS]\nDATABASE_SHAREPATH=/srv/kivo, shared\n"); // with a UTF-8 byte-order mark
    f.close();

    const std::optional<IniFile> ini = IniFile::load(path);
    QVERIFY(ini.has_value());
    QVERIFY(ini->hasSection("settings"));
    QCOMPARE(ini->value("settings", "database_sharepath"), std::optional<QString>("/srv/kivo, shared"));
}

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
