#pragma once
// The "nccode" field of a Dovir job line: one 18-character code per
// machining operation of a piece, then the screws the centre drives along
// frames, wings and mullions.

#include "common/key_value_text.h"

#include <QString>
#include <functional>
#include <optional>

namespace vx::production {

// The screwing switches and spacings of DovirCentSett.txt (lines 6 to 11
// and 15 to 17). Without the file nothing is screwed.
struct DovirScrewSettings {
    int frames = 0, wings = 0, mullions = 0;  // lines 6, 7, 8
    // Lines 9, 10, 11 and 15, 16, 17: a value above 0, else 300.
    double mullion = 0, wing = 0, frame = 0;
    double colourMullion = 0, colourWing = 0, colourFrame = 0;
    QString file;  // where they came from, for messages
};

// Reads the settings file in utilFolder; a file that is there but cannot be
// read, holds fewer than its 17 lines or is no text is refused (ExportRefusal).
DovirScrewSettings readDovirScrewSettings(const QString& utilFolder);

struct DovirPiece {
    double length = 0;   // L, mm
    QString variables;   // the element row's key=value text (SubTyp, Brava, VintPos)
    QString operations;  // its operation lines (m2)
    bool coloured = false;
    bool changeMullionScrew = false;  // "ChangeMullScrew" = 1
    QString context;     // bar and piece, for refusals
    // The variables already read by the caller; null: read here.
    const common::VarLookup* lookup = nullptr;
};

// The codes of one piece. Operations that do not fit are passed to
// leftOut ("1-H" and their fields) and skipped. A short operation line, a
// tool field or position wider than its field, or a spacing that rounds to
// 0 is refused (ExportRefusal).
QString Dovir_Operation_Codes(const DovirPiece& piece, const DovirScrewSettings& settings,
                              const std::function<void(const QString&)>& leftOut);

// P(v): v rounded to tenths, in whole tenths, "0"-filled to 5; nullopt when
// it needs more than 5 characters.
std::optional<QString> dovirPosition(double mm);

}  // namespace vx::production
