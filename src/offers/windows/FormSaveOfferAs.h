#pragma once
// FormSaveOfferAs: the offer tree, the new offer's fields, the replacement
// grid with its in-cell editors and the Save As button, a thin view over
// SaveOfferAsModel.

#include "offers/build/save_offer_as.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace vx::offers {

class FormSaveOfferAs : public QWidget {
    Q_OBJECT
public:
    FormSaveOfferAs(OfferBuildHost& host, SaveOfferAsServices services, QWidget* parent = nullptr);

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    SaveOfferAsModel& model() { return m_model; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QTableWidget* MSFlexGrid1() const { return m_grid; }
    QPushButton* Gen_Comm() const { return m_save; }
    QComboBox* Combo1() const { return m_combo1; }
    // The load: the save question, then everything read afresh.
    void Form_Load();
    void MSFlexGrid1_Click(int row, int column);
    void Gen_Comm_MouseDown();
    void ClearToolTips();

private:
    void showTree();
    void showGrid();
    void hideEditors();
    void showTexts();
    void take();
    void writeCell(int row, int column, const QString& text);
    void showSwatch();

    SaveOfferAsModel m_model;
    QTreeWidget* m_tree = nullptr;
    QGroupBox* m_frame = nullptr;
    QLabel *m_label1 = nullptr, *m_label2 = nullptr, *m_label5 = nullptr;
    QLineEdit *m_id = nullptr, *m_name = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_save = nullptr;
    QComboBox* m_combo1 = nullptr;
    QFrame* m_colourFrame = nullptr;
    QFrame* m_swatch = nullptr;
    QComboBox *m_type = nullptr, *m_colour = nullptr;
    QComboBox* m_list = nullptr;  // hardware, net and blind colours
    int m_row = -1, m_column = -1;
    bool m_filling = false;
};

}  // namespace vx::offers
