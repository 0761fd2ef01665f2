#include "converter/quorbit_program.h"

#include "converter/Form1.h"
#include "converter/convert_progress.h"
#include "converter/functions.h"
#include "converter/quorbit10.h"

#include "common/language_texts.h"
#include "database/program_folder.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace vx::converter {

namespace {

// Messages go to the error stream; the question takes the answer given on
// the command line (No when none was given: nothing changes unasked).
class ConsoleDialogs : public vx::ui::Dialogs {
public:
    ConsoleDialogs(bool answered, bool yes) : m_answered(answered), m_yes(yes) {}
    int msgBox(const QString& prompt, int buttons, const QString&) override
    {
        QTextStream err(stderr);
        err << prompt << '\n';
        if ((buttons & 7) == vx::ui::vbYesNo) {
            // Nobody is there to answer: say how to, rather than seem to hang or fail.
            if (!m_answered)
                err << "No answer was given, so the answer is No. Run again with --answer yes to go ahead.\n";
            return m_yes ? vx::ui::vbYes : vx::ui::vbNo;
        }
        return vx::ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok)
            *ok = false;
        return QString();
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString browseFolder(const QString&, const QString&) override { return QString(); }

private:
    bool m_answered;
    bool m_yes;
};

// Answers the question from the command line, shows every other message.
class AnsweringDialogs : public ConsoleDialogs {
public:
    AnsweringDialogs(vx::ui::Dialogs& shown, bool answered, bool yes)
        : ConsoleDialogs(answered, yes), m_shown(shown), m_answered(answered)
    {
    }
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        if (m_answered && (buttons & 7) == vx::ui::vbYesNo)
            return ConsoleDialogs::msgBox(prompt, buttons, title);
        return m_shown.msgBox(prompt, buttons, title);
    }

private:
    vx::ui::Dialogs& m_shown;
    bool m_answered;
};

const char kUsage[] =
    "usage: quorbit10 test SOURCE\n"
    "       quorbit10 convert [--to 8|17] [--dest P] [--show-info] [--answer yes|no] [--window] SOURCE\n"
    "       quorbit10 --help\n"
    "\n"
    "Commands:\n"
    "  test SOURCE        tell the kind and version of the database SOURCE and whether it needs converting\n"
    "  convert SOURCE     convert the database SOURCE (a catalogue, offers, glazing or store database of\n"
    "                     version 5, 6, 7 or 7.1, or a Jet .mdb file) to the version --to names (in place,\n"
    "                     keeping a dated backup)\n"
    "\n"
    "Options of convert:\n"
    "  --to 8|17          the version to convert to:\n"
    "                       8   (the default) version 8, the layout of the earlier release this converter\n"
    "                           was made for; Vexlan2017 and Ostrel2017 offer to upgrade it to 17 when they\n"
    "                           open it, keeping a backup. An older offers database is not converted to 8:\n"
    "                           convert it to 17.\n"
    "                       17  the current version 17, which Vexlan2017 and Ostrel2017 use as it is\n"
    "                     A Jet file of version 8 or later is brought to 17 whichever version is asked.\n"
    "  --dest P           write the result to P (a file there is replaced) and leave SOURCE as it is\n"
    "  --show-info        also say when SOURCE needs no conversion\n"
    "  --answer yes|no    the answer to the question whether to convert (without it the answer is No)\n"
    "  --window           show the progress window and the messages as boxes\n"
    "  --help             print this text\n"
    "\n"
    "Exit status: 0 converted or nothing to do, 1 failed, 2 refused or declined, 64 wrong command line.\n";

int usage()
{
    QTextStream(stderr) << kUsage;
    return 64;
}

}  // namespace

int runQuorbit(int argc, char** argv)
{
    bool window = false;
    for (int i = 1; i < argc; ++i)
        window = window || QByteArray(argv[i]) == "--window";
    std::unique_ptr<QCoreApplication> app(window ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("Quorbit10"));
    // The progress window and the message boxes fit the screen.
    if (window)
        vx::ui::fitEveryWindow();

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (args.size() == 1 && (args.at(0) == QLatin1String("--help") || args.at(0) == QLatin1String("-h"))) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    const QString command = args.at(0);
    if (command != QLatin1String("test") && command != QLatin1String("convert"))
        return usage();
    double to = 8;
    QString dest, source;
    int showInfo = 0;
    bool answered = false, yes = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (command == QLatin1String("convert") && a == QLatin1String("--to") && hasValue) {
            const QString v = args.at(++i);
            if (v != QLatin1String("8") && v != QLatin1String("17"))
                return usage();
            to = v.toDouble();
        } else if (command == QLatin1String("convert") && a == QLatin1String("--dest") && hasValue) {
            dest = args.at(++i);
        } else if (command == QLatin1String("convert") && a == QLatin1String("--show-info")) {
            showInfo = 1;
        } else if (command == QLatin1String("convert") && a == QLatin1String("--answer") && hasValue) {
            const QString v = args.at(++i);
            if (v != QLatin1String("yes") && v != QLatin1String("no"))
                return usage();
            answered = true;
            yes = v == QLatin1String("yes");
        } else if (command == QLatin1String("convert") && a == QLatin1String("--window")) {
        } else if (!a.startsWith(QLatin1String("--")) && source.isEmpty()) {
            source = a;
        } else {
            return usage();
        }
    }
    if (source.isEmpty())
        return usage();

    ConvertProgress progress;
    std::unique_ptr<vx::ui::Dialogs> shown;
    std::unique_ptr<vx::ui::Dialogs> dialogs;
    std::unique_ptr<Form1> form;
    if (window) {
        shown = vx::ui::makeQtDialogs(nullptr, QStringLiteral("Quorbit10"));
        dialogs = std::make_unique<AnsweringDialogs>(*shown, answered, yes);
        form = std::make_unique<Form1>(progress);
    } else {
        dialogs = std::make_unique<ConsoleDialogs>(answered, yes);
        progress.setListener([](const ConvertProgress::State&) {});
    }
    ConvertEnvironment env;
    env.dialogs = dialogs.get();
    env.programFolder = vx::database::programFolder();
    // The texts of the program folder's language database where it has them
    // (edited or translated there), else the shipped ones.
    std::unique_ptr<vx::common::LanguageTexts> texts;
    const QString langDb = QDir(env.programFolder).filePath(QStringLiteral("Lang2017.mdb"));
    if (QFileInfo::exists(langDb)) {
        try {
            auto db = vx::db::Database::open(langDb, vx::db::Database::OpenMode::ReadOnly);
            texts = std::make_unique<vx::common::LanguageTexts>(*db);
        } catch (const std::exception&) {
            texts.reset();  // the shipped texts serve
        }
    }
    if (texts)
        env.langText = [&texts](const QString& form, int number) {
            const QString t = texts->text(form, number, 0);
            return t.isEmpty() ? GetLangMsg(form, number) : t;
        };
    env.progress = &progress;
    ConvertDatabase conv(env);
    conv.DBCurentVersion = to;
    const RunOutcome outcome = command == QLatin1String("test") ? conv.TestDB(source)
                                                                : conv.ConvertDB(source, dest, showInfo);
    const auto err = conv.getLastError();
    QTextStream out(stdout);
    out << "DBType=" << conv.DBType << '\n';
    if (command == QLatin1String("test"))
        out << "Format=" << conv.DBFormat << '\n';
    out << "Level=" << (err ? err->Level : 0) << '\n';
    out << "ErrorsList=" << (err ? err->ErrorsList : QString()) << '\n';
    if (!conv.logWritten())
        QTextStream(stderr) << "Convert.log could not be written in " << env.programFolder << '\n';
    switch (outcome) {
    case RunOutcome::Converted:
    case RunOutcome::NothingToDo:
        return 0;
    case RunOutcome::Failed:
        return 1;
    case RunOutcome::Refused:
    case RunOutcome::Declined:
        return 2;
    }
    return 1;
}

}  // namespace vx::converter
