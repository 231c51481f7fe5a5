#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kivo {

enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// What one box showed.
struct PromptRecord
{
    QString kind; // "message" | "input" | "password"
    QString title;
    QString text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    QString defaultValue;
    int defaultButton = 0; // 0-based index into the buttons of `buttons`
};

// Message, input and password boxes. In the programs they are real modal boxes; in tests
// (scripted mode) nothing is shown: every box is recorded and answered from queues.
// Unanswered in scripted mode: a message box gives its default button, an input or password
// box gives Cancel (std::nullopt).
class Prompt
{
public:
    // An empty title shows the program's title (programTitle(), ProgramName.h).
    static PromptAnswer message(const QString &text, PromptButtons buttons = PromptButtons::Ok,
                                PromptIcon icon = PromptIcon::None, const QString &title = {},
                                int defaultButton = 0);
    // std::nullopt when the user cancels.
    static std::optional<QString> input(const QString &text, const QString &title = {}, const QString &def = {});
    // Masked entry; std::nullopt when the user cancels. The entry is never recorded.
    static std::optional<QString> password(const QString &text, const QString &title = {});

    // The answers that a set of buttons offers, in their order on the box.
    static QList<PromptAnswer> answersOf(PromptButtons buttons);

    // Test seam.
    static void setScripted(bool on);
    static bool isScripted();
    static void queueAnswer(PromptAnswer answer);
    static void queueInput(std::optional<QString> entry);
    static QList<PromptRecord> shown();
    static void clearShown(); // also empties both queues
};

} // namespace kivo
