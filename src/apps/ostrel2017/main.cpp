#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel2017"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Ostrel2017"));
    w.show();
    return app.exec();
}
