#pragma once

#include <QString>

#include <functional>

namespace kivo {

enum class AdoBoxAnswer { Abort, Retry, Ignore };
enum class DbPointer { Default, ArrowHourglass };

// What the database helpers show and do outside themselves. The programs wire these to their
// boxes and pointer (wireDbUiToPrompt); tests set their own. Without wiring, boxes go to the
// log, the Abort/Retry/Ignore box answers Abort, and Abort ends the process.
struct DbUi
{
    // The critical box with Abort, Retry and Ignore.
    std::function<AdoBoxAnswer(const QString &title, const QString &text)> abortRetryIgnore;
    // A box with an OK button and no icon under the program's title.
    std::function<void(const QString &text)> okBox;
    // Ends the program at once, without starting the shell.
    std::function<void()> abortProgram;
    std::function<void(DbPointer)> setPointer;
};

void setDbUi(const DbUi &ui);
// The current hooks, with defaults filled in for any left empty.
const DbUi &dbUi();

// An error number as a message shows it: a blank in front of 0 or more, else the minus sign.
QString errorNumberText(int number);

} // namespace kivo
