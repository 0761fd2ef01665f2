/*
 * Keeps a list of the plan files in one folder and opens, copies, deletes or prints them, asking
 * and reporting through the host's dialogs. Form_Load must find the folder first; until then the
 * list is empty and the actions return false. m_selected is an index into m_files or -1, and
 * whatever changes the folder calls refresh to bring the two back in step.
 */
#include "production/cutting_manager/plan_chooser.h"

#include "production/cutting_manager/print/cutting_plan_document.h"

#include "common/val_num.h"
#include "production/cutting_manager/cut_plan.h"
#include "production/cutting_manager/cutting_manager_host.h"
#include "platform/files/atomic_file.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::production {

PlanChooserModel::PlanChooserModel(CuttingManagerHost& host,
                                   std::function<void(const QString&, const QString&)> openPlan)
    : m_host(host), m_open(std::move(openPlan))
{
}

QString PlanChooserModel::text(int n) const { return m_host.languageText(QLatin1String(kCutingManagerLoader), n); }

// Joins both parts into one sentence and adds a full stop only if why lacks one, since some
// reasons come from other code already ended.
void PlanChooserModel::error(const QString& failed, const QString& why)
{
    m_host.dialogs().msgBox(failed + QStringLiteral(": ") + why + (why.endsWith(u'.') ? QString() : QStringLiteral(".")),
                            vx::ui::vbOKOnly + vx::ui::vbExclamation,
                            text(1));
}

// When the folder is not found, m_folder keeps its value, which is empty on a first load; refresh
// and copying then do nothing.
void PlanChooserModel::Form_Load()
{
    const QString def = QDir(m_host.programFolder()).filePath(QStringLiteral("Optimizations"));
    const QString folder = m_host.GetStatusSetting(QStringLiteral("Optimizations Path"), def).toString();
    if (!QFileInfo(folder).isDir()) {
        error(QStringLiteral("The plans cannot be listed"),
              QStringLiteral("the plans folder %1 was not found").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    m_folder = folder;
    refresh();
    // refresh restores an earlier selection by name and finds none on a first load, so the first
    // plan is chosen here.
    m_selected = m_files.isEmpty() ? -1 : 0;
}

void PlanChooserModel::refresh()
{
    const QString keep = m_selected >= 0 && m_selected < m_files.size() ? m_files[m_selected] : QString();
    m_files.clear();
    if (m_folder.isEmpty())
        return;
    const QFileInfoList entries = QDir(m_folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries)
        if (fi.fileName().endsWith(QLatin1String(".opt"), Qt::CaseInsensitive))
            m_files << fi.fileName();
    m_selected = keep.isEmpty() ? -1 : int(m_files.indexOf(keep));
}

// An index outside the list clears the selection, so the other methods need to test only for -1
// before they use it.
void PlanChooserModel::select(int index) { m_selected = index >= 0 && index < m_files.size() ? index : -1; }

QString PlanChooserModel::selectedPath() const
{
    return m_selected < 0 ? QString() : QDir(m_folder).filePath(m_files[m_selected]);
}

// True means that the plan was handed to the callback, not that it could be loaded.
bool PlanChooserModel::Command4_Click()
{
    if (m_selected < 0)
        return false;
    m_open(selectedPath(), m_files[m_selected]);
    return true;
}

bool PlanChooserModel::File1_DblClick()
{
    // Without the setting the default "0" applies, and a double click opens nothing.
    if (vx::common::ValNum(m_host.GetStatusSetting(QStringLiteral("CutMachine"), QStringLiteral("0"))) <= 0)
        return false;
    return Command4_Click();
}

// All checks and the overwrite question come before the write, so each early return leaves the
// plans folder as it was. False covers a cancelled dialog as well as a failure; only failures show
// a box.
bool PlanChooserModel::Command1_Click()
{
    if (m_folder.isEmpty())
        return false;
    QString source = m_host.dialogs().openFileName(QStringLiteral("Open"), m_host.programFolder(),
                                                   QStringLiteral("*.opt (*.opt *.OPT)"));
    if (source.isEmpty() || source == QLatin1String("*.opt"))
        return false;
    // A name typed without the ending gets it: "plan" becomes "plan.opt", while "plan.OPT" stays
    // as it is.
    if (!source.right(4).endsWith(QLatin1String(".opt"), Qt::CaseInsensitive))
        source += QStringLiteral(".opt");
    if (!QFileInfo(source).isFile()) {
        error(QStringLiteral("The plan was not copied"),
              QStringLiteral("the file %1 was not found").arg(QDir::toNativeSeparators(source)));
        return false;
    }
    // Only a whole plan goes into the plans folder: another file named
    // ".opt" would be listed there as one.
    QString notPlan;
    if (!loadCutPlan(source, m_host.codePage(), &notPlan)) {
        error(QStringLiteral("The plan was not copied"), notPlan);
        return false;
    }
    const QString target = QDir(m_folder).filePath(QFileInfo(source).fileName());
    // Picking a plan that already lies in the folder is no copy and ends without a word. Canonical
    // paths also see through links; a target that does not exist yet gives an empty path, which
    // cannot equal that of the existing source.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return false;
    if (QFileInfo::exists(target)) {
        if (m_host.dialogs().msgBox(QDir::toNativeSeparators(target) + QStringLiteral(" ?"),
                                    vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes)
            return false;
    }
    // Written whole beside the target first, so a failed copy leaves the old plan.
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) {
        error(QStringLiteral("The plan was not copied"),
              QStringLiteral("the file %1 cannot be read").arg(QDir::toNativeSeparators(source)));
        return false;
    }
    QString why;
    bool noRoom = false;
    if (!vx::files::writeFileAtomically(target, from.readAll(), &why, &noRoom)) {
        error(QStringLiteral("The plan was not copied"),
              noRoom ? vx::files::noRoomMessage(target)
                     : QStringLiteral("it cannot be written as %1").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    // Set only after the write has succeeded, so a failed copy keeps the previous path. refresh
    // holds on to the old selection; the new plan is listed but not selected.
    m_copied = target;
    refresh();
    return true;
}

// Asks first and examines the file after the answer, so the checks see it as it is just before the
// removal.
bool PlanChooserModel::Command2_Click()
{
    if (m_selected < 0)
        return false;
    const QString path = selectedPath();
    if (m_host.dialogs().msgBox(text(6) + QDir::toNativeSeparators(path) + QStringLiteral(" ?"),
                                vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes)
        return false;
    // Only a regular plan file of the plans folder itself is deleted.
    const QFileInfo fi(path);
    // Both sides are made canonical, so a plans folder reached through a link still matches
    // itself.
    const bool inFolder = QFileInfo(fi.absolutePath()).canonicalFilePath() == QFileInfo(m_folder).canonicalFilePath();
    if (fi.isSymLink() || !fi.isFile() || !inFolder || !fi.fileName().endsWith(QLatin1String(".opt"), Qt::CaseInsensitive)) {
        error(QStringLiteral("The plan was not deleted"),
              QStringLiteral("%1 is not a plan of the plans folder").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!QFile::remove(path)) {
        error(QStringLiteral("The plan was not deleted"),
              QStringLiteral("%1 cannot be deleted").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The selected name no longer exists, so nothing is carried over and the first remaining plan
    // is taken. After the last plan is deleted the selection stays at -1.
    m_selected = -1;
    refresh();
    if (!m_files.isEmpty())
        m_selected = 0;
    return true;
}

bool PlanChooserModel::Com_Print_Wo_Click()
{
    if (m_selected < 0)
        return false;
    CuttingPlanDocInput in;
    // Picks the chooser's cell layout, which needs six bar fields instead of four and uses text10
    // and text11 as labels.
    in.chooser = true;
    in.planPath = selectedPath();
    in.title = Text1;
    in.text8 = text(8);
    in.text9 = text(9);
    in.text10 = text(10);
    in.text11 = text(11);
    // A failure is only logged there; no box is shown, and the caller learns of it from the false
    // result.
    return Print_OPtOOficeTab(m_host, m_host.officeContext(), in);
}

}  // namespace vx::production
