/*
 * Sends one mail by the first way open to it: a transport that was set, then sendmail, then a
 * mailto: link for the desktop. send() checks the address before any of them, and the message and
 * link builders rely on that check, as they take the address as it comes. Once a sendmail program
 * is found its result is final, and a failure there does not fall back to the link. The overrides
 * live in one state shared by the whole process.
 */
#include "platform/Mailer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace kivo {

namespace {
struct MailState
{
    Mailer::Transport transport;
    std::optional<QString> sendmail;
    Mailer::HandlerQuery mailtoHandler;
};

MailState &state()
{
    static MailState s;
    return s;
}

// Lets send() set the reason and return in one statement; a caller that passed no error text loses
// only the reason.
MailResult failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return MailResult::Failed;
}

// A run of line breaks becomes a single blank: "a\r\nb" gives "a b".
QString oneLine(const QString &s)
{
    QString t = s;
    t.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    return t.trimmed();
}

// RFC 2047 encoded word for a header that is not plain ASCII.
QByteArray headerText(const QString &s)
{
    bool ascii = true;
    for (QChar c : s)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii)
        return s.toLatin1();
    // Control characters such as a tab also lead here, not just letters beyond ASCII. "Hé" becomes
    // "=?UTF-8?B?SMOp?=".
    return "=?UTF-8?B?" + s.toUtf8().toBase64() + "?=";
}

QString sendmailProgram()
{
    MailState &s = state();
    // A path that was set is final: if it cannot be run the answer is empty, and no search
    // follows.
    if (s.sendmail)
        return QFileInfo(*s.sendmail).isExecutable() ? *s.sendmail : QString();
    // These directories are searched first because a user's PATH often leaves them out.
    QString found = QStandardPaths::findExecutable(QStringLiteral("sendmail"),
                                                   {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/lib")});
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
    return found;
}

// Nothing means the question got no answer (no xdg-mime, a timeout or a crash); an empty text
// means it ran and named no program. send() treats the two differently.
std::optional<QString> askXdgMime()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
} // namespace

bool Mailer::isPlainAddress(const QString &to)
{
    // Takes "a.b@host" but not "A <a@b>" or "a@b,c@d". Only ASCII gets through, so
    // composeMessage() loses nothing in toLatin1().
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._%+'-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return re.match(to).hasMatch();
}

QByteArray Mailer::composeMessage(const QString &to, const QString &subject, const QString &body)
{
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QByteArray m;
    m += "To: " + to.toLatin1() + "\n";
    m += "Subject: " + headerText(oneLine(subject)) + "\n";
    m += "MIME-Version: 1.0\n";
    m += "Content-Type: text/plain; charset=UTF-8\n";
    m += "Content-Transfer-Encoding: 8bit\n";
    m += "\n";
    m += text.toUtf8();
    // Ends the last line of the body, which may come without a line break.
    if (!m.endsWith('\n'))
        m += "\n";
    return m;
}

QString Mailer::mailtoUrl(const QString &to, const QString &subject, const QString &body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    QUrlQuery q;
    // QUrlQuery leaves '+', '&' and '=' alone in values; encode them so the body stays whole.
    auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    q.setQueryItems({{QStringLiteral("subject"), enc(oneLine(subject))}, {QStringLiteral("body"), enc(body)}});
    url.setQuery(q);
    // Fully encoded, because send() parses the text again in strict mode.
    return url.toString(QUrl::FullyEncoded);
}

MailResult Mailer::send(const QString &rawTo, const QString &subject, const QString &body, QString *error)
{
    const QString to = rawTo.trimmed();
    if (!isPlainAddress(to))
        return failed(error, QStringLiteral("The mail address \"%1\" is not valid.").arg(oneLine(to)));

    MailState &s = state();
    // Comes after the address check, so a transport never sees a refused address; it gets the
    // subject already on one line.
    if (s.transport)
        return s.transport(to, oneLine(subject), body, error);

    const QString sendmail = sendmailProgram();
    if (!sendmail.isEmpty()) {
        QProcess p;
        // -i: a line of a single "." does not end the message; the recipient is an argument, not a header.
        p.start(sendmail, {QStringLiteral("-i"), QStringLiteral("--"), to});
        if (!p.waitForStarted(10000))
            return failed(error, QStringLiteral("The mail program could not be started."));
        p.write(composeMessage(to, subject, body));
        // With -i the end of input is the only thing that ends the message, so sendmail would go
        // on waiting without this.
        p.closeWriteChannel();
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(1000);
            return failed(error, QStringLiteral("The mail program did not finish."));
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const QString why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            return failed(error, QStringLiteral("The mail could not be sent.") + (why.isEmpty() ? QString() : "\n" + why));
        }
        return MailResult::Sent;
    }

    const std::optional<QString> handler = s.mailtoHandler ? s.mailtoHandler() : askXdgMime();
    // Only a definite "no program" (an empty answer) keeps the link from being opened; without an
    // answer it is tried anyway.
    if ((!handler || !handler->isEmpty())
        && QDesktopServices::openUrl(QUrl(mailtoUrl(to, subject, body), QUrl::StrictMode)))
        return MailResult::DraftOpened;
    if (error)
        *error = QStringLiteral("No e-mail program was found on this computer.");
    return MailResult::NoMailProgram;
}

void Mailer::setTransport(Transport t)
{
    state().transport = std::move(t);
}

void Mailer::clearTransport()
{
    state().transport = nullptr;
}

void Mailer::setMailtoHandlerQuery(HandlerQuery query)
{
    state().mailtoHandler = std::move(query);
}

void Mailer::setSendmailPath(const QString &path)
{
    // An empty path must clear the setting: stored as a value, it would count as a program that
    // cannot be run and switch the search off.
    if (path.isEmpty())
        state().sendmail.reset();
    else
        state().sendmail = path;
}

} // namespace kivo
