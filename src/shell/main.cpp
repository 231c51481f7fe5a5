#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("KivoShell"));
    window.setWindowTitle(QStringLiteral("KIVO Vavu"));
    window.showMaximized();
    return app.exec();
}
