// kivo-set-admin-password [--institution NAME] DBFILE
// Reads a password from standard input (one line; not echoed at a terminal) and stores its hash
// as the administrator password of the product's row in DBFILE, with the institution's name
// (the first header line of every printout) when one is given. The file must exist.

#include "common/Password.h"
#include "common/ProductRow.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include <termios.h>
#include <unistd.h>

using namespace kivo;

namespace {

// Compared with QString::size(), which counts UTF-16 units, so a character outside the basic plane
// counts as two.
constexpr int InstitutionLength = 255; // Customer_Details.Institution

// Returns one line without its line end. At end of input the line is empty, which main refuses.
std::string readLineQuietly()
{
    termios saved{};
    // With piped input there is no prompt and no change to terminal settings, so a script can
    // supply the password.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        // The change is made on a copy, as the saved settings are needed afterwards. Only echo is
        // switched off; line editing such as backspace still works.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::fprintf(stderr, "Administrator password: ");
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The user's Enter was not echoed, so the line break is printed here.
        std::fprintf(stderr, "\n");
    }
    // getline strips only "\n"; a "\r" left from a CRLF line would become part of the hashed
    // password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

// The arguments, the name's length and the password are all checked before the database is opened.
// Exit codes are 2 for wrong usage, 1 for a refusal or failure and 0 once the row is updated.
int main(int argc, char **argv)
{
    std::optional<QString> institution;
    const char *file = nullptr;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        // Without a value after it, --institution falls through to the usage error. An empty name
        // still counts as given and is stored.
        if (std::strcmp(argv[i], "--institution") == 0 && i + 1 < argc)
            institution = QString::fromLocal8Bit(argv[++i]).trimmed();
        else if (!file && argv[i][0] != '-')
            file = argv[i];
        else
            usage = true;
    }
    if (usage || !file) {
        std::fprintf(stderr, "usage: kivo-set-admin-password [--institution NAME] DBFILE  (password on standard input)\n");
        return 2;
    }
    if (institution && institution->size() > InstitutionLength) {
        std::fprintf(stderr, "kivo-set-admin-password: the institution's name is longer than %d characters; nothing changed\n",
                     InstitutionLength);
        return 1;
    }
    const QString password = QString::fromStdString(readLineQuietly());
    if (password.isEmpty()) {
        std::fprintf(stderr, "kivo-set-admin-password: the password is empty; nothing changed\n");
        return 1;
    }
    try {
        Connection connection;
        connection.openFile(QString::fromLocal8Bit(file));
        // The product row as the programs find it.
        QVariantMap params = productRow::parameters();
        // These values are bound by name to ?hash and ?institution, so quotes in a name cannot
        // change the statement.
        params.insert(QStringLiteral("hash"), hashPassword(password));
        QString sql = QStringLiteral("UPDATE Customer_Details SET Admin_Password = ?hash");
        if (institution) {
            sql += QStringLiteral(", Institution = ?institution");
            params.insert(QStringLiteral("institution"), *institution);
        }
        sql += QStringLiteral(" WHERE ") + productRow::condition();
        const qint64 changed = connection.execute(sql, params);
        // An UPDATE that matches no row is no error in SQL; without this test the tool would
        // report success with nothing stored.
        if (changed == 0) {
            std::fprintf(stderr, "kivo-set-admin-password: %s has no row for %s; nothing changed\n", file,
                         schema::ProductCode);
            return 1;
        }
    } catch (const DbError &error) {
        std::fprintf(stderr, "kivo-set-admin-password: %s\n", error.what());
        return 1;
    }
    return 0;
}
