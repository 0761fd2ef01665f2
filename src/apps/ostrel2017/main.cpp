#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// The administration program is not built yet: started by the workstation
// ("10 1" to configure a database, "0 1" from Admin > Options) it says so.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel2017"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Ostrel2017"));
    auto* text = new QLabel(QStringLiteral("The administration program is not built yet.\n"
                                           "Command line: %1")
                                .arg(QApplication::arguments().mid(1).join(QLatin1Char(' '))));
    text->setAlignment(Qt::AlignCenter);
    text->setMargin(24);
    w.setCentralWidget(text);
    w.resize(520, 200);
    w.show();
    return app.exec();
}
