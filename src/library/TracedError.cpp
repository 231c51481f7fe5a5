/*
 * Builds the errors that travel up through the procedures and collects a trace line from each one
 * that traps them. rethrowTraced is the hub: currentError turns whatever is being handled into a
 * TracedError, appendTrace extends its description, and the result is thrown. From then on the
 * error is a TracedError, so the next trap keeps its number and source and only adds a line.
 */
#include "library/TracedError.h"

#include "platform/db/DbError.h"

#include <QHash>

namespace kivo {

namespace {
const QString crlf = QStringLiteral("\r\n");
} // namespace

TracedError::TracedError(int number, const QString &source, const QString &description)
    : m_number(number), m_source(source)
{
    setDescription(description);
}

// m_what is rebuilt with each change, so what() matches the description; a pointer got from what()
// earlier must not be used afterwards.
void TracedError::setDescription(const QString &description)
{
    m_description = description;
    // Both texts go into one arg() call, so a "%3" inside the source is not taken for a place
    // marker.
    m_what = QStringLiteral("%1 (%2): %3").arg(m_number).arg(m_source, m_description).toStdString();
}

void TracedError::appendTrace(const QString &traceLine)
{
    setDescription(m_description + crlf + traceLine);
}

QStringList TracedError::lines() const
{
    return m_description.split(crlf);
}

QString traceLine(const QString &program, const QString &container, const QString &procedure)
{
    return program + u'.' + container + u'.' + procedure;
}

// The bare throw raises the current exception again just to sort it by type; with none being
// handled it would end the program through std::terminate. TracedError is itself a std::exception,
// so its handler has to come before that one.
TracedError currentError(const QString &defaultSource)
{
    try {
        throw;
    } catch (const TracedError &e) {
        return e;
    } catch (const DbError &e) {
        return TracedError(e.number(), e.source().isEmpty() ? defaultSource : e.source(), e.description());
    } catch (const std::exception &e) {
        QString message = QString::fromLocal8Bit(e.what());
        if (message.isEmpty())
            message = standardErrorMessage(51);
        return TracedError(51, defaultSource, message);
    } catch (...) {
        return standardError(51, defaultSource);
    }
}

void rethrowTraced(const QString &line)
{
    // "Prog.Class.Proc" gives the default source "Prog".
    TracedError error = currentError(line.section(u'.', 0, 0));
    error.appendTrace(line);
    throw error;
}

QString standardErrorMessage(int number)
{
    static const QHash<int, QString> messages = {
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {13, QStringLiteral("Type mismatch")},
        {51, QStringLiteral("Internal error")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {55, QStringLiteral("File already open")},
        {58, QStringLiteral("File already exists")},
        {61, QStringLiteral("Disk full")},
        {70, QStringLiteral("Permission denied")},
        {75, QStringLiteral("Path/file access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {481, QStringLiteral("Invalid picture")},
        {3704, QStringLiteral("Operation is not allowed when the object is closed.")},
        {3705, QStringLiteral("Operation is not allowed when the object is open.")},
    };
    return messages.value(number);
}

TracedError standardError(int number, const QString &source)
{
    return TracedError(number, source, standardErrorMessage(number));
}

} // namespace kivo
