#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlan2017"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Vexlan2017"));
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
