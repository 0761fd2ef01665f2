#pragma once
// Case-blind text comparison and pattern matching shared by the SQL functions
// the layer registers on every connection and by its own cursor code, so both
// order text the same way.

#include <QString>
#include <QStringView>

namespace vx::db::detail {

// Compares without letter case for every script (simple case folding).
int compareNoCase(QStringView a, QStringView b);
// The same order on UTF-8 bytes (the collation callback); ASCII takes a fast path.
int compareNoCaseUtf8(const char* a, int na, const char* b, int nb);

// The layer's LIKE: % any run, _ one character, [abc] [a-z] [^abc] (or [!abc])
// one character of a set; escape (0 = none) makes the next character literal.
// Ignores letter case for every script.
bool likeMatch(QStringView pattern, QStringView text, char32_t escape = 0);

}  // namespace vx::db::detail
