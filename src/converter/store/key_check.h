#pragma once
// The check of the store and glazing sources before conversion: keys that
// the older system's searches could not take are refused, row by row.

#include <QList>
#include <QString>

namespace vx::converter {

struct ConvertContext;

struct KeyCheck {
    QString table;
    QString column;   // the key that names a refused row
    QString refused;  // the characters it must not hold
};

// One line per refused row: CR LF, "Error - ", table, ": ", key,
// " contain not alawed symbol!". A table it cannot walk is recorded with
// SetError (module, "Test") and ends the check there.
QString refusedKeys(ConvertContext& ctx, const QString& module, const QList<KeyCheck>& checks);

// Convert's use of the check: a refused source is recorded (the lines to
// ErrorsList and SetError module > "Test", number 1); false then, and also
// when the check itself failed. Nothing is converted then.
bool passesKeyCheck(ConvertContext& ctx, const QString& module, const QString& refused);

}  // namespace vx::converter
