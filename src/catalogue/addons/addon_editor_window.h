#pragma once
// The window of the add-on editors: the list of ids on the right, the
// record's boxes on the left, the price options and the own-formula panel,
// which collapses to its caption line while the own formula is off.
// A thin view: AddonEditor holds the state and does the work.

#include "catalogue/addons/addon_editor.h"
#include "platform/ui/window_keys.h"

#include <QBrush>
#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QToolButton;

namespace vx::catalogue {

// The brush of fill type n (1 plain, 2 to 7 the hatches drawn over it);
// Qt::NoBrush for a number without a pattern.
Qt::BrushStyle fillBrushStyle(int fillType);
// The chooser's 20 x 20 picture of fill type n.
QPixmap fillPicture(int fillType);
// A colour value (red in the low byte) as a colour, and back.
QColor colourOfValue(int64_t value);
int64_t valueOfColour(const QColor& colour);

class AddonEditorWindow : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    explicit AddonEditorWindow(std::unique_ptr<AddonEditor> editor, QWidget* parent = nullptr);
    ~AddonEditorWindow() override;

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    AddonEditor& editor() { return *m_e; }
    EditorController& controller() { return m_e->controller(); }
    QListView* list() const { return m_list; }
    // A control by its name (Text(0), ImageComboFill, ColorBox, Frame5 ...).
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    QToolButton* Command_new() const { return m_new; }
    QToolButton* Command_Save() const { return m_save; }
    QToolButton* Check1() const { return m_mark; }
    QToolButton* Comimpirt2() const { return m_import; }

    // Shows the editor's state; run after every action.
    void refresh();
    // A record typed or changed and not saved; Esc asks before it goes.
    bool hasUnsavedEdits() const override;
    // Save, as the Save button runs it: false when refused or failed.
    bool applyEdits() override;
    // The load run again on the open window (after an import it started),
    // with what is typed taken first so that the load keeps it.
    void loadAgain() { run([this] { controller().Form_Load(); }); }
    // An accessory renamed in the stored accessory texts (the rewrite of one text).
    void accessoriesRenamed(const std::function<QString(const QString&)>& rewrite)
    {
        run([this, &rewrite] { controller().columnRewritten(QStringLiteral("accessories"), rewrite); });
    }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void SetFormLanguage();
    QString captionBlanks() const;
    void placeOwnFormulaBox();
    void collect();
    void run(const std::function<void()>& action);
    template <class W>
    W* add(const QString& name, W* w);
    QLabel* label(const QString& name, int text, const QString& design);

    std::unique_ptr<AddonEditor> m_e;
    QListView* m_list = nullptr;
    QMap<QString, QWidget*> m_controls;
    QGroupBox* m_frame5 = nullptr;
    QWidget* m_panel = nullptr;  // Frame5's contents, hidden while collapsed
    QToolButton* m_new = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_mark = nullptr;
    QToolButton* m_import = nullptr;
    bool m_refreshing = false;
};

}  // namespace vx::catalogue
