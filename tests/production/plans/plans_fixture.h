/*
 * Gives the plan tests a complete surrounding: four databases, a plan context wired to them and a
 * host that records what it is told instead of showing it. A test fills tables through the
 * databases or bar, presets settings and dialog answers in the host, calls the code under test
 * with ctx, and then reads files and the host's lists. Everything belongs to one PlansFixture, and
 * ctx holds plain pointers into it, so ctx is valid only as long as the fixture lives.
 */
#pragma once
// Work, catalogue, offers and store databases of their own, a fake host that
// keeps settings and log lines, and helpers that write plan rows.

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "production/plans/plan_context.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// GoogleTest finds PrintTo by the namespace of the argument's type, so these must stand where Qt
// declares its classes. The macros open that namespace if Qt was built with one and are empty
// otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Reads the bytes as Latin-1, so each byte maps to a character whatever the file's encoding. Line
// ends are spelled out, and a real line break follows each \n, which keeps a failed comparison of
// whole files legible.
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"' << QString::fromLatin1(b).replace(QStringLiteral("\r"), QStringLiteral("\\r"))
                       .replace(QStringLiteral("\n"), QStringLiteral("\\n\n")).toStdString() << '"';
}
QT_END_NAMESPACE

namespace vx::test::plans {

class FakePlanHost : public production::PlanHost {
public:
    QHash<QString, QVariant> settings;
    QStringList logged;       // message, then " #" and the code
    QStringList answers;      // the dialog's answers, first first; none left: Cancel
    QStringList asked;        // folder|proposed name of each dialog
    int plansChangedCount = 0;
    QStringList plansChangedPaths;
    // The window's own texts that name a group's plan, as shipped; a test
    // may put another language's in.
    QHash<int, QString> ownTexts{{18, QStringLiteral("the bars without a saw group")},
                                 {19, QStringLiteral("saw group %1")},
                                 {20, QStringLiteral("saw group %1 (%2)")},
                                 {21, QStringLiteral("The cutting plan of %1 was not saved: its Save As was cancelled.")}};

    // A key that is not set is stored with its default, so after a read it is found in settings. A
    // key set to an empty text counts as set and does not fall back to the default.
    QVariant GetStatusSetting(const QString& key, const QVariant& def) override
    {
        if (!settings.contains(key))
            settings.insert(key, def);
        return settings.value(key);
    }
    void SaveStatusSetting(const QString& key, const QVariant& value) override { settings.insert(key, value); }
    void LogMessage(const QString& message, int32_t code) override
    {
        logged << message + QStringLiteral(" #") + QString::number(code);
    }
    // Numbers of Optima_l_Form that are not in the table give an empty text. Other texts that are
    // not known come back as window and number, for example "Machine_exports.2", so a test can
    // tell from the log which text was asked for.
    QString LangText(const QString& window, int number) override
    {
        static const QHash<int, QString> optima{{40, QStringLiteral("Plan")},     {41, QStringLiteral("Bar")},
                                                {43, QStringLiteral("mm")},       {45, QStringLiteral("Remnants:")},
                                                {46, QStringLiteral("mm rest")}, {54, QStringLiteral("Plan:")},
                                                {57, QStringLiteral("Saved: ")},  {58, QStringLiteral("Rest")},
                                                {108, QStringLiteral("Kept: ")}};
        if (window == QLatin1String("Optima_l_Form"))
            return optima.value(number);
        if (window == QLatin1String("OptimaWindow") && ownTexts.contains(number))
            return ownTexts.value(number);
        return window + QLatin1Char('.') + QString::number(number);
    }
    // The request is noted before the answer is looked up, so a cancelled dialog is listed in
    // asked as well.
    QString chooseSaveFile(const QString&, const QString& folder, const QString& name) override
    {
        asked << folder + QLatin1Char('|') + name;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void plansChanged(const QString& path) override
    {
        ++plansChangedCount;
        plansChangedPaths << path;
    }
    int32_t minStick = 300;
    int32_t minStickLength(const QString&) override { return minStick; }
};

// Empty databases are made once per program and copied for each test.
inline QString emptyDatabase(database::DbKind kind, const char* name)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QLatin1String(name));
    if (!QFile::exists(path))
        database::createEmptyDatabase(kind, path);
    return path;
}

// The folder comes first among the members, so the databases are closed before it goes. The work
// is done in the constructor, so a test class that derives from this finds everything ready in its
// SetUp.
struct PlansFixture {
    TempProgramFolder folder;
    std::unique_ptr<db::Database> work, catalog, offers, store;
    FakePlanHost host;
    production::PlanContext ctx;

    PlansFixture()
    {
        // Each database is a copy under the fixture's own folder, so what a test writes does not
        // reach the template or other tests.
        auto make = [this](database::DbKind kind, const char* name) {
            const QString path = folder.filePath(QLatin1String(name));
            QFile::copy(emptyDatabase(kind, name), path);
            return db::Database::open(path);
        };
        work = make(database::DbKind::Work, "Zova2017.mdb");
        catalog = make(database::DbKind::Catalog, "catalog.mdb");
        offers = make(database::DbKind::Offers, "offers.mdb");
        store = make(database::DbKind::Store, "store.mdb");
        ctx.work = work.get();
        ctx.catalog = catalog.get();
        ctx.offers = offers.get();
        ctx.store = store.get();
        ctx.programFolder = folder.path();
        ctx.host = &host;
        // A fixed time keeps whatever is derived from ctx.now the same on each run.
        ctx.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        QDir(folder.path()).mkpath(QStringLiteral("Optimizations"));
        QDir(folder.path()).mkpath(QStringLiteral("centre"));
        host.settings.insert(QStringLiteral("CentMachineFolder"), centre());
    }

    QString plans() const { return folder.filePath(QStringLiteral("Optimizations")); }
    QString centre() const { return folder.filePath(QStringLiteral("centre")); }

    // The table name is put into the statement because SQL parameters can stand only for values.
    // m0 is the last argument but is bound before m1, following the column list.
    void bar(const char* table, const QVariant& s14, const QString& s0, int a3, int a0, int A1, const QString& m1,
             int a13 = 0, int i8 = 0, const QString& m0 = {})
    {
        work->execute(QStringLiteral("INSERT INTO %1 (s14, s0, a3, a0, A1, m0, m1, a13, i8) VALUES (?,?,?,?,?,?,?,?,?)")
                          .arg(QLatin1String(table)),
                      {s14, s0, a3, a0, A1, m0, m1, a13, i8});
    }

    static QByteArray read(const QString& path)
    {
        // The text for a file that cannot be opened keeps it apart from one that exists and is
        // empty.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The names in a folder, temporary files included.
    static QStringList names(const QString& dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

}  // namespace vx::test::plans
