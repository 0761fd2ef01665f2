#pragma once
// The windows CutingManager and CutingManagerLoader: thin views over
// CuttingManagerModel and PlanChooserModel, and the default printer as the
// piece labels use it.

#include "production/cutting_manager/cutting_manager_model.h"
#include "production/cutting_manager/cut_labels.h"
#include "production/cutting_manager/plan_chooser.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vx::drawing {
class ImageTarget;
}

namespace vx::production {

// One print job a label on the system's default printer.
class QtLabelPrinter : public LabelPrinter {
public:
    void setFont(const QString& name, double size) override;
    void setBold(bool on) override;
    void printLine(const QString& line) override;
    bool endJob(QString* error) override;

private:
    struct Line {
        QString text;
        bool bold = false;
    };
    QString m_font;
    double m_size = 12;
    bool m_bold = false;
    QList<Line> m_lines;
};

class CutingManager : public QWidget {
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // planPath: the plan the caller opens (empty: the last one saved).
    CutingManager(std::unique_ptr<CuttingManagerHost> host, const QString& planPath, QWidget* parent = nullptr);
    ~CutingManager() override;

    CuttingManagerModel& model() { return *m_model; }
    // The plan chooser's Open: FileLoaded, LoadProfList, setMyName.
    void openPlan(const QString& path, const QString& name);
    // The plan file path was written: when it is the plan shown, it is
    // loaded again, on the profile chosen when that is still in it. The
    // keyboard stays where it is.
    void planSaved(const QString& path);

    QListWidget* profileList() const { return m_profiles; }
    QListWidget* barList() const { return m_bars; }
    QPushButton* transmitButton() const { return m_transmit; }

    // up2down and down2up, the window's converter between a text and its
    // 16-bit words (low byte first), the characters' codes in the code page
    // as the recipe files take them. down2up: nullopt (with *error naming
    // the box) for a number outside 0-65535.
    static QString up2down(const QString& text, const QString& codePage);
    static std::optional<QString> down2up(const QString& numbers, const QString& codePage, QString* error);
    QLabel* barPicture() const { return m_picture1; }
    // A bar entry of the plan ("3; 6000; 120; 4; 1; Pieces=...") as the bar
    // list shows it: bar, stick, rest and the pieces, named.
    QString barCaption(const QString& entry) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void fromControls();
    // The model's text of Dovir box i (in the order of m_dovir).
    QString* dovirValue(int i) const;
    // The profile and bar lists as wide as their longest entries.
    void showListsWhole();

    std::unique_ptr<CuttingManagerHost> m_host;
    std::unique_ptr<CuttingManagerModel> m_model;
    std::unique_ptr<vx::drawing::ImageTarget> m_target1, m_target2;
    bool m_closePending = false;
    bool m_refreshing = false;
    QLineEdit* m_title = nullptr;
    QListWidget* m_profiles = nullptr;
    QListWidget* m_bars = nullptr;
    QLabel *m_picture1 = nullptr, *m_picture2 = nullptr;
    QLabel *m_label1 = nullptr, *m_label2 = nullptr, *m_label4 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QPushButton *m_transmit = nullptr, *m_print = nullptr, *m_layout = nullptr, *m_planDoc = nullptr;
    QComboBox* m_printType = nullptr;
    QCheckBox *m_asFile = nullptr, *m_ascii = nullptr;
    QWidget* m_dovirBox = nullptr;
    QLineEdit* m_dovir[9] = {};
    QLabel* m_coPieces = nullptr;
    QLabel* m_charPosition = nullptr;
    QPlainTextEdit *m_send = nullptr, *m_receive = nullptr;
    QLineEdit *m_string = nullptr, *m_digits = nullptr;
};

class CutingManagerLoader : public QWidget {
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // openPlan opens a plan in the cutting manager; planCopied is told the
    // plan file a copy wrote.
    CutingManagerLoader(std::unique_ptr<CuttingManagerHost> host,
                        std::function<void(const QString& path, const QString& name)> openPlan,
                        std::function<void(const QString& path)> planCopied = {}, QWidget* parent = nullptr);
    ~CutingManagerLoader() override;

    PlanChooserModel& model() { return *m_model; }
    QListWidget* fileList() const { return m_files; }
    QPushButton* openButton() const { return m_open; }

public Q_SLOTS:
    // The optimisation has saved a plan: the list reads its folder again.
    void plansChanged();

private:
    void showFiles();
    // The buttons that act on the chosen plan, enabled while there is one.
    void showChoice();

    std::unique_ptr<CuttingManagerHost> m_host;
    std::unique_ptr<PlanChooserModel> m_model;
    QLineEdit* m_text1 = nullptr;
    QListWidget* m_files = nullptr;
    QPushButton *m_copy = nullptr, *m_delete = nullptr, *m_printDoc = nullptr, *m_open = nullptr;
};

}  // namespace vx::production
