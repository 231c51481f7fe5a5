// Prints into a file as an ordinary user meets them: a private file in a shared folder, a folder
// where no file can be made, links, a second name, an access list; what exists while the pages are
// written; what a cut print and a killed one leave; two prints of one file at once.
#include "FileSizeLimit.h"
#include "OrdinaryUser.h"
#include "PdfReadBack.h"

#include "platform/PrintJob.h"
#include "platform/PrintedFile.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace kivo;

namespace {

const QString printedText = QStringLiteral("Printed into the chosen report");
constexpr mode_t testUmask = 002; // a common one, which lets others read new files

// A file as the test sees it: through its name, and what the name leads to.
struct Seen
{
    bool exists = false;
    bool link = false;
    ino_t inode = 0;
    nlink_t names = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QByteArray acl;
    QStringList text;
};

Seen seen(const QString &path)
{
    Seen s;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return s;
    s.link = S_ISLNK(st.st_mode);
    if (::stat(name.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.names = st.st_nlink;
    s.mode = st.st_mode & 07777;
    s.owner = st.st_uid;
    s.group = st.st_gid;
    char acl[256];
    const ssize_t n = ::getxattr(name.constData(), "system.posix_acl_access", acl, sizeof acl);
    if (n > 0)
        s.acl = QByteArray(acl, int(n));
    s.text = st.st_size > 0 ? pdfreadback::textLines(path) : QStringList();
    return s;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hidden name beside a file that a print writes its pages under before they take the file's.
QString besideName(const QString &file)
{
    const QFileInfo info(file);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".kivo-print.part"));
}

// A group of this user's other than the one new files get, for a file to be given; none: 0.
gid_t anotherGroup()
{
    if (::geteuid() == 0)
        return 65534;
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i) {
        if (groups[i] != ::getegid())
            return groups[i];
    }
    return 0;
}

// Holds a lock on a file as a print that is using it does, until destroyed.
class LockedByAnotherPrint
{
public:
    explicit LockedByAnotherPrint(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC))
    {
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~LockedByAnotherPrint()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockedByAnotherPrint(const LockedByAnotherPrint &) = delete;
    LockedByAnotherPrint &operator=(const LockedByAnotherPrint &) = delete;
    bool ok() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush()
           && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// An access list (as the kernel keeps it, for a file or as a folder's default for new files) that
// lets user 65534 read as well: the owner reads and writes, that user reads, the group and others
// nothing.
QByteArray accessListForNobody()
{
    QByteArray acl;
    const auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            acl.append(char((v >> (8 * i)) & 0xff));
    };
    const auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        put32(tag | (quint32(perm) << 16));
        put32(id);
    };
    put32(2); // the format's version
    entry(0x01, 6, 0xffffffff); // owner
    entry(0x02, 4, 65534);      // user 65534
    entry(0x04, 0, 0xffffffff); // group
    entry(0x10, 4, 0xffffffff); // mask
    entry(0x20, 0, 0xffffffff); // others
    return acl;
}

// `which`: the access list of a file or folder, or the default one of a folder's new files.
bool giveAccessListForNobody(const QString &path, const char *which)
{
    const QByteArray acl = accessListForNobody();
    return ::setxattr(QFile::encodeName(path).constData(), which, acl.constData(), size_t(acl.size()), 0) == 0;
}

// One page into `chosen` by a print job; `midway` runs once the page is drawn, before the job ends.
bool printInto(const QString &chosen, const std::function<void()> &midway, QString *error,
               const QString &text = printedText)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(chosen);
    PrintJob job(printer);
    QPainter p;
    if (!job.begin(p)) {
        *error = QStringLiteral("The print did not start.");
        return false;
    }
    p.drawText(QPointF(1200, 1200), text);
    if (midway)
        midway();
    return job.finish(p, error);
}

} // namespace

class TstPrintedFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;
    QString m_tmp;  // the temporary folder the program sees
    QString m_work; // where the chosen files lie
    mode_t m_umask = 0;

private slots:
    void initTestCase()
    {
        QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
        QVERIFY(m_base.isValid());
        m_tmp = m_base.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(m_tmp));
        qputenv("TMPDIR", QFile::encodeName(m_tmp));
        QCOMPARE(QDir::tempPath(), m_tmp);
        m_umask = ::umask(testUmask);
    }

    void cleanupTestCase() { ::umask(m_umask); }

    void init()
    {
        m_work = m_base.filePath(QStringLiteral("work"));
        QVERIFY(QDir(m_work).removeRecursively());
        QVERIFY(QDir().mkpath(m_work));
        QVERIFY(entries(m_tmp).isEmpty());
    }

    void cleanup()
    {
        // A folder this test locked is opened again, so that it can go.
        for (const QString &folder : entries(m_work))
            ::chmod(QFile::encodeName(QDir(m_work).filePath(folder)).constData(), 0755);
    }

    // The pages are written first where only this user may read them; the file receives them only
    // once they are whole, through its name, as writing the file itself would, and a link stays a
    // link. A file that can be replaced whole without losing anything (none yet, or a plain file of
    // this user's with one name and no extended attributes, in a folder where a file can be made)
    // is: the pages stand beside it under a hidden name, this user's alone, until they take its name
    // (a new inode with the old mode and group). Every other file stays itself (inode, mode, owner,
    // access list, other names), its old text and length as they were until the pages are copied
    // in. Nothing is left beside it.
    void printGoesIntoTheFileItself_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replaced");
        const auto row = [](const char *kind, bool replaced) { QTest::newRow(kind) << QString::fromLatin1(kind) << replaced; };
        row("a new file", true);
        row("a private file in a shared folder", true);
        row("a link to a file", true);
        row("a link to a file not yet made", true);
        row("a file of another group of the user's", true);
        row("a file in a folder where no file can be made", false);
        row("a file with a second name", false);
        row("a file of the longest name", false);
        row("a file with an access list", false);
        row("a file with another extended attribute", false);
        row("a file in a folder that gives new files an access list", false);
        row("another user's file that others may write", false);
    }

    void printGoesIntoTheFileItself()
    {
        QFETCH(QString, kind);
        QFETCH(bool, replaced);
        const QByteArray oldText = "%PDF-1.4\nthe text the file held before\n";
        const QString work = m_work;
        QString folder = work;
        QString chosen = QDir(work).filePath(QStringLiteral("report.pdf"));
        QString reached = chosen;   // the file the name leads to
        QString secondName;         // another name of that file
        mode_t newMode = 0;         // for a file the print makes
        if (kind == QLatin1String("a new file")) {
            newMode = 0666 & ~testUmask;
        } else if (kind == QLatin1String("a private file in a shared folder")) {
            folder = QDir(work).filePath(QStringLiteral("shared"));
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
            chosen = reached = QDir(folder).filePath(QStringLiteral("private.pdf"));
            QVERIFY(writeFile(chosen, oldText, 0600));
        } else if (kind == QLatin1String("a file in a folder where no file can be made")) {
            folder = QDir(work).filePath(QStringLiteral("locked"));
            QVERIFY(QDir().mkpath(folder));
            chosen = reached = QDir(folder).filePath(QStringLiteral("kept.pdf"));
            QVERIFY(writeFile(chosen, oldText, 0600));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        } else if (kind == QLatin1String("a link to a file")) {
            reached = QDir(work).filePath(QStringLiteral("real.pdf"));
            QVERIFY(writeFile(reached, oldText, 0640));
            QVERIFY(QFile::link(QStringLiteral("real.pdf"), chosen));
        } else if (kind == QLatin1String("a link to a file not yet made")) {
            reached = QDir(work).filePath(QStringLiteral("later.pdf"));
            QVERIFY(QFile::link(QStringLiteral("later.pdf"), chosen));
            newMode = 0666 & ~testUmask;
        } else if (kind == QLatin1String("a file of another group of the user's")) {
            const gid_t group = anotherGroup();
            if (!group)
                QSKIP("this user has no other group to give a file");
            QVERIFY(writeFile(chosen, oldText, 0640));
            QCOMPARE(::chown(QFile::encodeName(chosen).constData(), uid_t(-1), group), 0);
        } else if (kind == QLatin1String("a file with a second name")) {
            QVERIFY(writeFile(chosen, oldText, 0644));
            secondName = QDir(work).filePath(QStringLiteral("second.pdf"));
            QCOMPARE(::link(QFile::encodeName(chosen).constData(), QFile::encodeName(secondName).constData()), 0);
        } else if (kind == QLatin1String("a file of the longest name")) {
            chosen = reached = QDir(work).filePath(QString(251, QLatin1Char('n')) + QStringLiteral(".pdf"));
            QVERIFY(writeFile(chosen, oldText, 0644));
        } else if (kind == QLatin1String("a file with an access list")) {
            QVERIFY(writeFile(chosen, oldText, 0640));
            if (!giveAccessListForNobody(chosen, "system.posix_acl_access"))
                QSKIP("the file system of the test folder keeps no access lists");
        } else if (kind == QLatin1String("a file with another extended attribute")) {
            QVERIFY(writeFile(chosen, oldText, 0640));
            if (::setxattr(QFile::encodeName(chosen).constData(), "user.origin", "scanner", 7, 0) != 0)
                QSKIP("the file system of the test folder keeps no user attributes");
        } else if (kind == QLatin1String("a file in a folder that gives new files an access list")) {
            folder = QDir(work).filePath(QStringLiteral("listed"));
            QVERIFY(QDir().mkpath(folder));
            chosen = reached = QDir(folder).filePath(QStringLiteral("report.pdf"));
            QVERIFY(writeFile(chosen, oldText, 0640));
            if (!giveAccessListForNobody(folder, "system.posix_acl_default"))
                QSKIP("the file system of the test folder keeps no access lists");
        } else if (kind == QLatin1String("another user's file that others may write")) {
            QVERIFY(writeFile(chosen, oldText, 0666));
            if (::geteuid() != 0)
                QSKIP("only root can make a file of another user here");
            QCOMPARE(::chown(QFile::encodeName(chosen).constData(), 65534, 65534), 0);
        }
        const Seen before = seen(reached);
        const QStringList beside = entries(folder);
        const QString hidden = besideName(reached);

        QStringList besideMidway;
        QStringList tmpMidway;
        Seen pagesMidway;
        QList<PrintStep> steps;
        QStringList besideAtStep;
        Seen hiddenAtStep;
        QByteArray fileAtStep;
        QString error;
        bool printed = false;
        {
            const OrdinaryUser user;
            QVERIFY(user.ok());
            watchPrintSteps([&](PrintStep step) {
                steps << step;
                besideAtStep = entries(folder);
                hiddenAtStep = seen(hidden);
                fileAtStep = bytesOf(reached);
            });
            printed = printInto(
                chosen,
                [&] {
                    besideMidway = entries(folder);
                    tmpMidway = entries(m_tmp);
                    if (tmpMidway.size() == 1)
                        pagesMidway = seen(QDir(m_tmp).filePath(tmpMidway.first()));
                },
                &error);
            watchPrintSteps({});
        }
        const Seen after = seen(reached);
        const Seen name = seen(chosen);

        QVERIFY2(printed, qPrintable(error));
        QCOMPARE(besideMidway, beside);
        QCOMPARE(tmpMidway.size(), 1);
        QCOMPARE(pagesMidway.mode, mode_t(0600));
        QCOMPARE(pagesMidway.owner, ::geteuid());
        QCOMPARE(entries(m_tmp), QStringList());
        QCOMPARE(after.text, QStringList{printedText});
        QCOMPARE(name.link, kind.startsWith(QLatin1String("a link")));
        // What a kill at that step would leave: the old text, as long as it was.
        QCOMPARE(fileAtStep, newMode ? QByteArray() : oldText);
        if (replaced) {
            QCOMPARE(steps, QList<PrintStep>{PrintStep::CopiedBeside});
            QStringList withHidden = QStringList(beside) << QFileInfo(hidden).fileName();
            withHidden.sort();
            QCOMPARE(besideAtStep, withHidden);
            QCOMPARE(hiddenAtStep.mode, mode_t(0600));
            QCOMPARE(hiddenAtStep.owner, ::geteuid());
            QCOMPARE(hiddenAtStep.text, QStringList{printedText});
        } else {
            QCOMPARE(steps, QList<PrintStep>{PrintStep::RoomTaken});
            QCOMPARE(besideAtStep, beside);
        }
        if (newMode) {
            QStringList made = QStringList(beside) << QFileInfo(reached).fileName();
            made.sort();
            QCOMPARE(entries(folder), made);
            QCOMPARE(after.mode, newMode);
            QCOMPARE(after.owner, ::geteuid());
            return;
        }
        QCOMPARE(entries(folder), beside);
        QCOMPARE(after.inode == before.inode, !replaced);
        QCOMPARE(after.names, before.names);
        QCOMPARE(after.mode, before.mode);
        QCOMPARE(after.owner, before.owner);
        QCOMPARE(after.group, before.group);
        QCOMPARE(after.acl, before.acl);
        if (kind == QLatin1String("a file with an access list"))
            QCOMPARE(after.acl, accessListForNobody());
        if (kind == QLatin1String("a file with another extended attribute")) {
            char origin[16] = {};
            QCOMPARE(::getxattr(QFile::encodeName(reached).constData(), "user.origin", origin, sizeof origin), ssize_t(7));
            QCOMPARE(QByteArray(origin), QByteArray("scanner"));
        }
        if (!secondName.isEmpty())
            QCOMPARE(seen(secondName).text, QStringList{printedText});
    }

    // Putting the pages into the file fails on a full disk (here a limit on the size of the files
    // this program writes, set before the print or once room is taken): before the old text is
    // touched the file stays as it was, a new one is not made, nothing is left beside it; should
    // writing fail after that, the file is left empty rather than cut.
    void writingIntoTheFileFails_data()
    {
        QTest::addColumn<int>("oldSize"); // -1: no file there
        QTest::addColumn<bool>("secondName");
        QTest::addColumn<bool>("limitOnceRoomTaken");
        QTest::addColumn<int>("result");
        QTest::newRow("a new file, no room") << -1 << false << false << int(PrintedFile::Untouched);
        QTest::newRow("a file of one name, no room") << 1000 << false << false << int(PrintedFile::Untouched);
        QTest::newRow("a file of two names, no room to grow") << 1000 << true << false << int(PrintedFile::Untouched);
        QTest::newRow("a file of two names longer than the limit") << 200000 << true << false
                                                                   << int(PrintedFile::Untouched);
        QTest::newRow("a file of two names, a write failing on the way") << 1000 << true << true
                                                                         << int(PrintedFile::Emptied);
    }

    void writingIntoTheFileFails()
    {
        QFETCH(int, oldSize);
        QFETCH(bool, secondName);
        QFETCH(bool, limitOnceRoomTaken);
        QFETCH(int, result);
        const QString scratch = QDir(m_work).filePath(QStringLiteral("pages"));
        QByteArray pages;
        for (int i = 0; pages.size() < 65536; ++i)
            pages += QByteArray::number(i) + ' ';
        QVERIFY(writeFile(scratch, pages, 0600));
        const QString chosen = QDir(m_work).filePath(QStringLiteral("report.pdf"));
        const QByteArray old(qMax(oldSize, 0), 'o');
        if (oldSize >= 0)
            QVERIFY(writeFile(chosen, old, 0640));
        if (secondName)
            QCOMPARE(::link(QFile::encodeName(chosen).constData(), QFile::encodeName(chosen + QStringLiteral(".2")).constData()), 0);
        const QStringList beside = entries(m_work);
        const Seen before = seen(chosen);

        PrintedFile written = PrintedFile::Written;
        {
            std::optional<FileSizeLimit> limit;
            if (limitOnceRoomTaken)
                watchPrintSteps([&](PrintStep) { limit.emplace(16384); });
            else
                limit.emplace(16384);
            written = writePrintInto(scratch, chosen);
            watchPrintSteps({});
            QVERIFY(limit && limit->ok());
        }
        QCOMPARE(int(written), result);
        QCOMPARE(entries(m_work), beside);
        if (oldSize < 0)
            return;
        QCOMPARE(bytesOf(chosen), written == PrintedFile::Emptied ? QByteArray() : old);
        QCOMPARE(seen(chosen).inode, before.inode);
        QCOMPARE(seen(chosen).mode, mode_t(0640));
    }

    // A print killed midway leaves its pages where only this user may read them, under a name that
    // follows from the chosen file: in the temporary folder, or beside the file when they were about
    // to take its name. The next print of that file removes them. What stands there and is not such a
    // leftover stays: something else, or the file of another print of the same file that is using
    // it; the print then takes a name of chance for its pages, or writes into the file itself.
    void nextPrintRemovesWhatAKilledOneLeft_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("removed");
        for (const bool beside : {false, true}) {
            const QByteArray where = beside ? "beside the file: " : "in the temporary folder: ";
            QTest::newRow(where + "a killed print's pages") << beside << "pages" << true;
            QTest::newRow(where + "a link") << beside << "link" << false;
            QTest::newRow(where + "a file with a second name") << beside << "second name" << false;
            QTest::newRow(where + "another user's file") << beside << "other user" << false;
            QTest::newRow(where + "the pages of a print that is using them") << beside << "in use" << false;
        }
    }

    void nextPrintRemovesWhatAKilledOneLeft()
    {
        QFETCH(bool, beside);
        QFETCH(QString, there);
        QFETCH(bool, removed);
        if (there == QLatin1String("other user") && ::geteuid() != 0)
            QSKIP("only root can make a file of another user here");
        const QString chosen = QDir(m_work).filePath(QStringLiteral("report.pdf"));
        const QString left = beside ? besideName(chosen) : printScratchName(chosen);
        QCOMPARE(QFileInfo(left).path(), beside ? m_work : m_tmp);
        const QString elsewhere = QDir(m_base.path()).filePath(QStringLiteral("elsewhere"));
        const QByteArray cut = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog";
        if (beside)
            QVERIFY(writeFile(chosen, "%PDF-1.4\nthe text the file held before\n", 0640));
        if (there == QLatin1String("link")) {
            QVERIFY(writeFile(elsewhere, cut, 0600));
            QVERIFY(QFile::link(elsewhere, left));
        } else {
            QVERIFY(writeFile(left, cut, 0600));
        }
        if (there == QLatin1String("second name"))
            QCOMPARE(::link(QFile::encodeName(left).constData(), QFile::encodeName(elsewhere).constData()), 0);
        std::optional<LockedByAnotherPrint> inUse;
        if (there == QLatin1String("in use")) {
            inUse.emplace(left);
            QVERIFY(inUse->ok());
        }
        if (there == QLatin1String("other user"))
            QCOMPARE(::chown(QFile::encodeName(left).constData(), 65534, 65534), 0);
        const QStringList folderBefore = entries(QFileInfo(left).path());
        const Seen before = seen(left);
        const Seen chosenBefore = seen(chosen);

        QString error;
        bool printed = false;
        {
            const OrdinaryUser user;
            QVERIFY(user.ok());
            printed = printInto(chosen, {}, &error);
        }
        inUse.reset();
        const QStringList folderAfter = entries(QFileInfo(left).path());
        const QStringList tmp = entries(m_tmp);
        const Seen after = seen(left);
        const QByteArray text = bytesOf(left);
        QFile::remove(left); // not to be met by the next row
        QFile::remove(elsewhere);

        QVERIFY2(printed, qPrintable(error));
        QCOMPARE(seen(chosen).text, QStringList{printedText});
        if (removed) {
            QStringList without = folderBefore;
            without.removeOne(QFileInfo(left).fileName());
            QCOMPARE(folderAfter, without);
            if (beside) // the pages took the file's name
                QVERIFY(seen(chosen).inode != chosenBefore.inode);
            return;
        }
        QCOMPARE(folderAfter, folderBefore);
        if (beside) { // written into the file itself
            QCOMPARE(tmp, QStringList());
            QCOMPARE(seen(chosen).inode, chosenBefore.inode);
        }
        QCOMPARE(after.link, before.link);
        QCOMPARE(after.inode, before.inode);
        QCOMPARE(after.owner, before.owner);
        QCOMPARE(text, cut);
    }
    // Two runs of the program print one file at once: neither takes the other's pages for a killed
    // print's, both print, the one that ends last stands whole in the file, and nothing is left.
    void twoPrintsOfOneFileAtOnce_data()
    {
        QTest::addColumn<bool>("secondWhileFirstBeside");
        QTest::newRow("the second while the first draws its pages") << false;
        QTest::newRow("the second while the first's pages stand beside the file") << true;
    }

    void twoPrintsOfOneFileAtOnce()
    {
        QFETCH(bool, secondWhileFirstBeside);
        const QString chosen = QDir(m_work).filePath(QStringLiteral("report.pdf"));
        QVERIFY(writeFile(chosen, "%PDF-1.4\nthe text the file held before\n", 0640));
        const QString secondText = QStringLiteral("Printed by the second run");
        QString firstError;
        QString secondError;
        bool secondPrinted = false;
        bool firstPrinted = false;
        {
            const OrdinaryUser user;
            QVERIFY(user.ok());
            const auto second = [&] { secondPrinted = printInto(chosen, {}, &secondError, secondText); };
            if (secondWhileFirstBeside) {
                watchPrintSteps([&](PrintStep) {
                    watchPrintSteps({});
                    second();
                });
            }
            firstPrinted = printInto(chosen, secondWhileFirstBeside ? std::function<void()>() : second, &firstError);
            watchPrintSteps({});
        }

        QVERIFY2(secondPrinted, qPrintable(secondError));
        QVERIFY2(firstPrinted, qPrintable(firstError));
        QCOMPARE(seen(chosen).text, QStringList{printedText});
        QCOMPARE(seen(chosen).mode, mode_t(0640));
        QCOMPARE(entries(m_work), QStringList{QStringLiteral("report.pdf")});
        QCOMPARE(entries(m_tmp), QStringList());
    }
};

QTEST_MAIN(TstPrintedFile)
#include "tst_printedfile.moc"
