#pragma once
// Piece labels of a loaded plan: one print job per label, for every piece
// of the bars chosen and for every offcut at least as long as the shortest
// usable stick.

#include "common/cut_list_text.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vx::production {

// The default printer as the labels use it; a job is one label.
class LabelPrinter {
public:
    virtual ~LabelPrinter() = default;
    virtual void setFont(const QString& name, double size) = 0;
    virtual void setBold(bool on) = 0;
    virtual void printLine(const QString& line) = 0;
    // Ends the job; false and *error when the printer refused it.
    virtual bool endJob(QString* error) = 0;
};

struct LabelRun {
    QStringList bars;        // the bar entries to label, in order
    QString profile;         // the selected profile entry
    QStringList hardwareLines;
    int32_t minStick = 300;
    QString fontName;
    QString fontSize;        // read as a number at every label
    vx::common::PieceTextOptions pieceOptions;
    std::function<QString(int)> text;  // the window's texts
    std::function<void(const QString&)> log;
    std::function<void(int)> barReached;  // index into bars
};

struct LabelResult {
    int labels = 0;
    bool complete = true;  // false: a fault ended the printing (logged)
    QStringList skippedHardware;  // lines of fewer than three fields
};

LabelResult PrintPieceLabels(const LabelRun& run, LabelPrinter& printer);

}  // namespace vx::production
