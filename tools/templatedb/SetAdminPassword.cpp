// kivo-set-admin-password DBFILE
// Reads a password from standard input (one line; not echoed at a terminal) and stores its hash
// as the administrator password of the product's row in DBFILE. The file must exist.

#include "common/Password.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QString>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

using namespace kivo;

namespace {

std::string readLineQuietly()
{
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::fprintf(stderr, "Administrator password: ");
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivo-set-admin-password DBFILE  (password on standard input)\n");
        return 2;
    }
    const QString password = QString::fromStdString(readLineQuietly());
    if (password.isEmpty()) {
        std::fprintf(stderr, "kivo-set-admin-password: the password is empty; nothing changed\n");
        return 1;
    }
    try {
        Connection connection;
        connection.openFile(QString::fromLocal8Bit(argv[1]));
        const qint64 changed = connection.execute(
            QStringLiteral("UPDATE Customer_Details SET Admin_Password = ?hash WHERE Product_Name = ?code"),
            {{QStringLiteral("hash"), hashPassword(password)},
             {QStringLiteral("code"), QString::fromLatin1(schema::ProductCode)}});
        if (changed == 0) {
            std::fprintf(stderr, "kivo-set-admin-password: %s has no row for %s; nothing changed\n", argv[1],
                         schema::ProductCode);
            return 1;
        }
    } catch (const DbError &error) {
        std::fprintf(stderr, "kivo-set-admin-password: %s\n", error.what());
        return 1;
    }
    return 0;
}
