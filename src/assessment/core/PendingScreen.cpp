/*
 * Shows a titled notice page in place of the form named by formName. That name becomes the object
 * name and, through titleFor, the heading, while backTo lives on only in the Menu button's click
 * handler.
 */
#include "assessment/core/PendingScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/TaskBar.h"

#include <QHash>

QString PendingScreen::titleFor(const QString &formName)
{
    static const QHash<QString, QString> titles = {
        {"Form20", "Non-verbal Reasoning"},
        {"Form811", "Verbal Reasoning"},
        {"Form25", "Word Recognition"},
        {"Form35", "Word Construction"},
        {"Form45", "Memory"},
    };
    // The second argument is the fallback: "Form20" gives "Non-verbal Reasoning", but a name
    // outside the table, say "Form99", is shown as it stands instead of leaving the heading blank.
    return titles.value(formName, formName);
}

PendingScreen::PendingScreen(const QString &formName, const QString &backTo, QWidget *parent)
    : kivo::ScreenBase(parent)
{
    setObjectName(formName);
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    AssessmentLook::logo(frame, "Image1", 5400, 240);
    QLabel *title = AssessmentLook::label(frame, "Label1", titleFor(formName), 3000, 1680, 9360, 375);
    AssessmentLook::style(title, QStringLiteral("Verdana"), 15.75, 0x00800000, true);
    title->setAlignment(Qt::AlignCenter);
    QLabel *notice = AssessmentLook::label(
        frame, "lblNotice", QStringLiteral("This part of the program is not available in this version."), 3000, 4920,
        9360, 375);
    AssessmentLook::style(notice, QStringLiteral("Verdana"), 9.75, 0x00808080);
    notice->setAlignment(Qt::AlignCenter);
    HotLabel *menu = AssessmentLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 30,
                                            QStringLiteral("Pictures/Buttons/48/menu.png"));
    // backTo is captured by value because the click comes long after the constructor's reference
    // parameter has gone.
    connect(menu, &HotLabel::Click, this, [backTo] { Navigation::show(backTo); });
}
