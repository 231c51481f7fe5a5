// The yardstick: the smallest Qt widget program that shows a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(558, 402);
    window.show();
    return app.exec();
}
