#pragma once
// The progress window of a conversion: the database, the record being
// converted and the table step, shown from a ConvertProgress model.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace vx::converter {

class ConvertProgress;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // Follows the model from now on (it becomes the model's listener).
    explicit Form1(ConvertProgress& model, QWidget* parent = nullptr);
    ~Form1() override;

    QLabel* LDatabase() const { return m_database; }
    QLabel* ShowRecord() const { return m_record; }
    QProgressBar* ProgressBar1() const { return m_bar; }

private:
    ConvertProgress& m_model;
    QLabel* m_database;
    QLabel* m_record;
    QProgressBar* m_bar;
};

}  // namespace vx::converter
