#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kivo {

// Sends a plain-text mail: through sendmail when the machine has it, otherwise by opening a
// mailto: link with the desktop's mail program (the user then sends it). The desktop is asked
// first which program takes mailto: links, since opening one with none set shows a browser page.
// A recipient that is not one plain address is refused; line breaks in the subject become blanks,
// so neither can add headers to the mail.
enum class MailResult {
    Sent,          // handed to sendmail, which took it
    DraftOpened,   // opened in the desktop's mail program; the user still has to send it
    NoMailProgram, // no sendmail, and no program of the desktop takes mailto: links
    Failed,        // *error says why
};

class Mailer
{
public:
    static MailResult send(const QString &to, const QString &subject, const QString &body, QString *error = nullptr);

    // Test seams. A transport replaces both ways of sending.
    using Transport = std::function<MailResult(const QString &to, const QString &subject, const QString &body,
                                               QString *error)>;
    static void setTransport(Transport transport);
    static void clearTransport();
    // The sendmail program to use; empty = search /usr/sbin, /usr/lib and PATH. A path that
    // does not exist means "no sendmail" (the mailto: way is taken).
    static void setSendmailPath(const QString &path);
    // How the desktop is asked for its mailto: program: its desktop entry, empty when there is
    // none, nothing when the desktop cannot be asked (the link is then opened all the same). An
    // empty function restores the real question to xdg-mime.
    using HandlerQuery = std::function<std::optional<QString>()>;
    static void setMailtoHandlerQuery(HandlerQuery query);

    // The message handed to sendmail (headers, blank line, body).
    static QByteArray composeMessage(const QString &to, const QString &subject, const QString &body);
    static QString mailtoUrl(const QString &to, const QString &subject, const QString &body);
    static bool isPlainAddress(const QString &to);
};

} // namespace kivo
