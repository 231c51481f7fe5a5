#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

namespace kivo {

// An error as the shell and this library pass it on: a number, a source and a description.
// The description's first line is the message the error was raised with; each procedure that
// traps it on its way out appends one trace line "Program.Container.Procedure" after CR LF
// and raises it again, and the outermost handler hands it to ErrorReporter::ShowError.
class TracedError : public std::exception
{
public:
    TracedError(int number, const QString &source, const QString &description);

    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }
    void setDescription(const QString &description);

    // The description followed by CR LF and the trace line.
    void appendTrace(const QString &traceLine);
    // The description split at CR LF: the message, then the trace lines, innermost first.
    QStringList lines() const;

    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

// "Program.Container.Procedure".
QString traceLine(const QString &program, const QString &container, const QString &procedure);

// The error that is being handled, as a TracedError: a TracedError as it is, an error of the
// database layer with its own number, source and description, anything else as error 51
// "Internal error" (with what() when there is one) from `defaultSource`.
// Call only inside a catch block.
TracedError currentError(const QString &defaultSource);

// Raises the error that is being handled again with `traceLine` appended. The source of an
// error that has none of its own is the program part of the trace line.
// Call only inside a catch block: catch (...) { rethrowTraced(u"Prog.Class.Proc"_s); }
[[noreturn]] void rethrowTraced(const QString &traceLine);

// The standard message of a run-time error number that the programs raise themselves
// (13 "Type mismatch", 53 "File not found", 75, 76, 481, 3704, 3705, ...); empty for others.
QString standardErrorMessage(int number);

// A TracedError with the standard message of `number`.
TracedError standardError(int number, const QString &source);

} // namespace kivo
