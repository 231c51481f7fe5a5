// A window with three hot-label buttons, for the accessibility client: "Press me" prints "Click" when
// it raises Click; "Locked" is disabled and would print "Locked Click"; "Save" stands in a framed
// group titled "Personal details" and must be announced by its own caption.
#include "controls/hotlabel/HotLabel.h"

#include <QApplication>
#include <QGroupBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Hot label demo"));
    window.resize(340, 160);

    auto *press = new HotLabel(&window);
    press->setObjectName(QStringLiteral("HotLabel1"));
    press->setCaption(QStringLiteral("Press me"));
    press->move(20, 20);
    QObject::connect(press, &HotLabel::Click, [] {
        std::puts("Click");
        std::fflush(stdout);
    });

    auto *locked = new HotLabel(&window);
    locked->setObjectName(QStringLiteral("HotLabel2"));
    locked->setCaption(QStringLiteral("Locked"));
    locked->move(20, 80);
    locked->setEnabled(false);
    QObject::connect(locked, &HotLabel::Click, [] {
        std::puts("Locked Click");
        std::fflush(stdout);
    });

    auto *group = new QGroupBox(QStringLiteral("Personal details"), &window);
    group->setGeometry(160, 10, 150, 120);
    auto *save = new HotLabel(group);
    save->setObjectName(QStringLiteral("HotLabel3"));
    save->setCaption(QStringLiteral("Save"));
    save->move(20, 40);

    window.show();
    QTimer::singleShot(60000, &app, &QApplication::quit); // never outlives a stuck client
    return app.exec();
}
