#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorbit10"));
    QTextStream(stdout) << "Quorbit10: usage: quorbit10 <database> (conversion is not built yet)\n";
    return argc > 1 ? 1 : 0;
}
