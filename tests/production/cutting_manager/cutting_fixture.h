#pragma once
// A cutting manager over a fake program: settings in memory, log lines
// kept, texts "T<n>" (form:n), scripted dialogs, a temporary program folder
// with its plans folder, and plan files written as the optimisation writes
// them (legacy code page, CR LF, the whole text in quotes).

#include "production/cutting_manager/cutting_manager_host.h"
#include "production/cutting_manager/cutting_manager_model.h"
#include "platform/files/legacy_text_file.h"
#include "platform/ui/scripted_dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
// Failing comparisons show texts, not bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace vx::cutting_test {

class FakeHost : public vx::production::CuttingManagerHost {
public:
    QVariant GetStatusSetting(const QString& key, const QVariant& def) override
    {
        if (!settings.contains(key) || settings.value(key).toString().isEmpty())
            settings.insert(key, def);
        return settings.value(key);
    }
    void SaveStatusSetting(const QString& key, const QVariant& value) override { settings.insert(key, value); }
    void LogMessage(const QString& message) override { log << message; }
    QString languageText(const QString& form, int n) override
    {
        if (form == QLatin1String(vx::production::kCutingManager) && n >= 53 && n <= 60)
            return QStringLiteral("S%1").arg(n);
        return QStringLiteral("T%1:%2").arg(form).arg(n);
    }
    vx::ui::Dialogs& dialogs() override { return scripted; }
    QString programFolder() override { return folder; }
    QString codePage() override { return QStringLiteral("windows-1251"); }
    QDateTime now() override { return QDateTime(QDate(2026, 12, 18), QTime(8, 30)); }
    vx::common::OfficeContext* officeContext() override { return office; }

    QHash<QString, QVariant> settings;
    QStringList log;
    vx::ui::ScriptedDialogs scripted;
    QString folder;
    vx::common::OfficeContext* office = nullptr;  // none unless a test gives one
};

// A plan's text as the optimisation writes it; bars are whole bar lines.
struct PlanText {
    QString title = QStringLiteral("Optimization 12");
    QStringList profiles{QStringLiteral("1234(9016) Frame"), QStringLiteral("5678(9016)")};
    QString stat1 = QStringLiteral("1234(9016): 2 x 6000");
    QString stat2 = QStringLiteral("rests: 120");
    QStringList bars;
    QString colors = QStringLiteral("[colors];9016=white;");
    QStringList offers{QStringLiteral("12=Smith")};
    QStringList hardware;
    QStringList machine{QStringLiteral("MachineType=1")};
    QString barCount;  // empty: the number of bars

    QString text() const
    {
        QStringList l;
        l << u'"' + title << profiles.join(u';') + u';' << stat1 << stat2
          << (barCount.isEmpty() ? QString::number(bars.size()) : barCount);
        l << bars << QString() << colors << QStringLiteral("[offers]%1").arg(offers.size()) << offers;
        l << QStringLiteral("[Hardware]") + (hardware.isEmpty() ? QString() : QString::number(hardware.size()));
        for (const QString& h : hardware)
            l << QStringLiteral("HRD|") + h;
        l << QString() << QString() << machine << QStringLiteral("\"");
        return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
};

// A bar line: number, profile, stick, rest, pieces (each "…)" text), pairing.
inline QString barLine(int no, const QString& profile, int stick, int rest, const QStringList& pieces, int pairing = 1)
{
    QString l = QStringLiteral("%1;%2;%3;%4;%5;%6;Pieces=").arg(no).arg(profile).arg(stick).arg(rest).arg(pieces.size()).arg(pairing);
    for (const QString& p : pieces)
        l += p + QStringLiteral(";  ");
    return l;
}

// A piece text with the info group offer 12, module 345, element 17.
inline QString piece(int length, int a1, int a2, int side = 1, const QString& rest = QStringLiteral("2/1480/3/1/5/2/7"))
{
    return QStringLiteral("%1mm/%2/%3(12/345/17/%4/%5)").arg(length).arg(a1).arg(a2).arg(side).arg(rest);
}

class CuttingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path();
        QDir(dir.path()).mkpath(QStringLiteral("Optimizations"));
        QDir(dir.path()).mkpath(QStringLiteral("Util"));
        model = std::make_unique<vx::production::CuttingManagerModel>(host);
        // Replies come at once from the simulated saws; the margin bounds
        // the waits of the silent ones and must not cut off a reply on a
        // loaded machine.
        model->timings.hostLink.replyMarginMs = 1000;
        model->timings.omron.kabanPauseMs = 1;
    }

    QString writePlan(const PlanText& plan, const QString& name = QStringLiteral("plan.opt"))
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Optimizations/") + name);
        const auto bytes = vx::files::encodeLegacyText(plan.text(), QStringLiteral("windows-1251"));
        QFile f(path);
        if (!bytes || !f.open(QIODevice::WriteOnly))
            ADD_FAILURE() << "plan not written";
        else
            f.write(*bytes);
        return path;
    }

    bool load(const PlanText& plan, const QString& name = QStringLiteral("plan.opt"))
    {
        model->FileLoaded = writePlan(plan, name);
        return model->LoadProfList();
    }

    // Waits for the running transmission to end (events only, no sleep).
    bool waitForRun(int timeoutMs = 60000)
    {
        if (!model->SendMode())
            return true;
        QEventLoop loop;
        QObject::connect(model.get(), &vx::production::CuttingManagerModel::runFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        return !model->SendMode();
    }

    QByteArray fileBytes(const QString& rel) const
    {
        QFile f(QDir(dir.path()).filePath(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FakeHost host;
    std::unique_ptr<vx::production::CuttingManagerModel> model;
};

}  // namespace vx::cutting_test
