// The yardstick: the smallest Qt widget program that shows a window with a text in it.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Please wait..."));
    window.setAlignment(Qt::AlignCenter);
    window.resize(558, 402);
    window.show();
    return app.exec();
}
