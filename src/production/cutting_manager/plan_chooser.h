#pragma once
// The plan chooser (window CutingManagerLoader): the saved plans of the
// plans folder, opened into the cutting manager, copied in, deleted.

#include <QString>
#include <QStringList>

#include <functional>

namespace vx::production {

class CuttingManagerHost;

class PlanChooserModel {
public:
    // openPlan: sets the cutting manager's FileLoaded to the path, loads it
    // and names the window after the file name.
    PlanChooserModel(CuttingManagerHost& host, std::function<void(const QString& path, const QString& name)> openPlan);

    // Form_Load: the folder of "Optimizations Path", its first plan selected.
    void Form_Load();
    // Reads the folder again (also when the optimisation has saved a plan).
    void refresh();

    QString folder() const { return m_folder; }
    // The ".opt" files of the folder, any letter case, sorted.
    const QStringList& files() const { return m_files; }
    int selected() const { return m_selected; }
    void select(int index);
    QString selectedPath() const;

    // Each needs a selection; false when nothing was done.
    bool Command4_Click();   // open
    bool File1_DblClick();   // open when "CutMachine" is above 0
    bool Command1_Click();   // copy a plan into the folder
    // The plan file the last copy wrote (empty before the first).
    QString copiedPlan() const { return m_copied; }
    bool Command2_Click();   // delete the selected plan
    bool Com_Print_Wo_Click();  // the plan document of the selected plan, left open
    // The free text the window's Text1 holds: the document's title.
    QString Text1;

private:
    QString text(int n) const;
    // A box that says what was not done and why, in the window's name.
    void error(const QString& failed, const QString& why);

    CuttingManagerHost& m_host;
    std::function<void(const QString&, const QString&)> m_open;
    QString m_folder;
    QStringList m_files;
    int m_selected = -1;
    QString m_copied;
};

}  // namespace vx::production
