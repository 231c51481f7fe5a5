#pragma once

#include "common/DbUi.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QFile>
#include <QList>
#include <QStringList>

namespace kivo::test {

// Records every box the database helpers show and answers the Abort/Retry/Ignore box from a
// queue (Ignore when the queue is empty); Abort is recorded instead of ending the test.
struct DbBoxes
{
    QStringList titles;
    QStringList texts;
    QStringList okTexts;
    QList<AdoBoxAnswer> answers;
    int aborts = 0;
    std::function<void()> beforeAnswer; // runs while the box is up (a user mending things)

    void install()
    {
        DbUi ui;
        ui.abortRetryIgnore = [this](const QString &title, const QString &text) {
            titles << title;
            texts << text;
            if (beforeAnswer)
                beforeAnswer();
            return answers.isEmpty() ? AdoBoxAnswer::Ignore : answers.takeFirst();
        };
        ui.okBox = [this](const QString &text) { okTexts << text; };
        ui.abortProgram = [this] { ++aborts; };
        setDbUi(ui);
    }
};

// A database file made from SQL text: statements end with ";" at the end of a line, lines
// starting with "--" are comments.
inline void createDatabaseFromSql(const QString &path, const QString &sqlText)
{
    Connection connection;
    connection.createFile(path);
    QString statement;
    for (const QString &line : sqlText.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            connection.execute(statement.trimmed());
            statement.clear();
        }
    }
}

inline void createDatabaseFromSqlFile(const QString &path, const QString &sqlFile)
{
    QFile file(sqlFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("fixture missing: " + sqlFile).toStdString());
    createDatabaseFromSql(path, QString::fromUtf8(file.readAll()));
}

inline void createWorkingDatabase(const QString &path)
{
    Connection connection;
    connection.createFile(path);
    schema::createWorkingDatabase(connection, QString());
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kivo::test
