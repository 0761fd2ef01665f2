#pragma once
// Colour conditions of hardware kits brought into one form. A kit that
// takes its colours from conditions of its accessory texts (Use_price_flag
// 0) may test for white with the English or the Bulgarian word and may
// give its other colours in an ELSE branch; the options panel offers the
// condition words as the kit's colours. Here a white test becomes a test
// for the empty colour, and a colour block's ELSE becomes a block of its
// own ("if color = colored", or "NOT" and the tested colour), so every
// colour stands in a condition of its own.
//
// The form is stable: a second run changes no byte. Blanks at the ends of
// lines are dropped (the reader of accessory texts drops them anyway), so
// a white test is written "IF COLOR =" without a blank after the "=", and
// the ELSE of a block that a rewrite opened ("if color = colored", "NOT"
// and a colour) stays as it is, in this run and the next.

#include "model/model_log.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::standards {

// LangIndex 1 takes the Bulgarian words, any other the English ones.
struct KitColourWords {
    QString coloured;
    QString notWord;
    static KitColourWords forLanguage(int16_t langIndex);
};

// One accessory text in the uniform form; notices receives the text of each
// rewrite (a white word dropped, an ELSE replaced). The block state is the
// text's own; an IF, ELSE or ENDIF belongs to the innermost open block, so
// the ELSE of a block nested in a colour block stays as it is, and an ELSE
// or ENDIF outside any block is kept unchanged. Every line ends with CR LF.
QString uniformKitText(const QString& text, const KitColourWords& words, QStringList* notices = nullptr);

struct KitColourRun {
    int changedTexts = 0;
    bool ok = true;
};

// Uniform_if_color_in_hardware (the replace window's Check_hardware): the
// accessory texts of every kit whose Use_price_flag is 0, in one
// transaction; only texts that change are written. Unless silent, each
// rewrite is a notice (code 6000, without offer context). A failure writes
// nothing and is logged as "Error Uniform_if_color_in_hardware ...".
KitColourRun Uniform_if_color_in_hardware(db::Database& catalog, const KitColourWords& words, bool silent,
                                          const model::LogSink& log);

// The catalogue upgrade step: the run above once per catalogue, marked done
// in its propertis table together with the rewritten texts. True when the
// catalogue is in the uniform form (now or before).
bool Uniform_if_color_upgrade(db::Database& catalog, const KitColourWords& words, bool silent,
                              const model::LogSink& log);

// The propertis row that marks the upgrade step done.
constexpr int kUniformKitColoursMark = 20;

}  // namespace vx::standards
