#pragma once
// What one outside file may make a reader hold. A workbook or document that
// goes past a limit is refused by name, never read until memory or the
// stack runs out; every reader turns whatever goes wrong into OfficeError.

#include "platform/office/office_error.h"

#include <QString>
#include <exception>
#include <new>

namespace vx::office::limits {

// The spreadsheet formats' own sheet size.
constexpr qint64 kMaxRows = 1048576;
constexpr qint64 kMaxColumns = 16384;
// Everything read from one package together, after decompression, and its
// number of parts (a zip bomb names many parts or inflates a few).
constexpr qint64 kMaxPackageBytes = qint64(256) << 20;
constexpr qint64 kMaxPackageEntries = 10000;
// Cells, comments, pictures and merges one file may fill; repeats in the
// file count each repeated cell.
constexpr qint64 kMaxCells = 2000000;
// Blanks written as a count (text:s text:c) in one file.
constexpr qint64 kMaxCountedBlanks = 1000000;
// A document table's columns, as the document writers allow.
constexpr int kMaxTableColumns = 63;

// Counts what a reader creates from one file; throws past the limit.
class CellBudget {
public:
    void take(qint64 n = 1)
    {
        m_left -= n;
        if (m_left < 0)
            throw OfficeError(QStringLiteral("it holds more than %1 cells").arg(kMaxCells));
    }
    // Throws when n more would not fit, taking nothing.
    void check(qint64 n) const
    {
        if (n > m_left)
            throw OfficeError(QStringLiteral("it holds more than %1 cells").arg(kMaxCells));
    }
private:
    qint64 m_left = kMaxCells;
};

// Runs read and turns anything it throws into OfficeError naming the file.
template <typename F>
auto readGuarded(const QString& path, F&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const OfficeError& e) {
        if (e.text().contains(path))
            throw;
        throw OfficeError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, e.text()));
    } catch (const std::bad_alloc&) {
        throw OfficeError(QStringLiteral("The file \"%1\" is too large to read").arg(path));
    } catch (const std::exception& e) {
        throw OfficeError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        throw OfficeError(QStringLiteral("The file \"%1\" cannot be read").arg(path));
    }
}

}  // namespace vx::office::limits
