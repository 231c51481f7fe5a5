/*
 * Builds a screen with a title, a notice and a Menu button for whatever form name it is given. The
 * name serves both as the object name and as the key to the title, so one class can stand for
 * several forms.
 */
#include "admin/core/PlaceholderScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "controls/hotlabel/HotLabel.h"

#include <QHash>

QString PlaceholderScreen::titleFor(const QString &formName)
{
    static const QHash<QString, QString> titles = {
        {"Form10", "Register individuals"}, {"Form60", "Archiving"},        {"Form15", "Fine tuning"},
        {"Form41", "Import from file"},     {"Form5", "Reports"},           {"Form2", "Settings"},
        {"Form9", "Delete individuals"},    {"Form36", "Scores summary"},   {"Form20", "Security"},
    };
    // A name without an entry comes back unchanged: "Form60" gives "Archiving", while "Form99"
    // would give "Form99", so the title is never blank for a name that is not empty.
    return titles.value(formName, formName);
}

PlaceholderScreen::PlaceholderScreen(const QString &formName, QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(formName);
    setWindowTitle(QString::fromLatin1(kDisplayName));
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    AdminLook::banner(frame, "Image1");
    QLabel *title = AdminLook::label(frame, "Label1", titleFor(formName), 3000, 1680, 9360, 375);
    AdminLook::style(title, QStringLiteral("Verdana"), 15.75, 0x00800000, true);
    title->setAlignment(Qt::AlignCenter);
    QLabel *notice = AdminLook::label(frame, "lblNotice",
                                      QStringLiteral("This part of the program is not available in this version."),
                                      3000, 4920, 9360, 375);
    AdminLook::style(notice, QStringLiteral("Verdana"), 9.75, 0x00808080);
    notice->setAlignment(Qt::AlignCenter);
    HotLabel *menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 12, 30,
                                       QStringLiteral("Pictures/Buttons/48/menu.png"));
    // Passing this as the context ties the connection to the screen's lifetime, although the
    // lambda captures nothing.
    connect(menu, &HotLabel::Click, this, [] { Navigation::show(QStringLiteral("frmMenu")); });
}
