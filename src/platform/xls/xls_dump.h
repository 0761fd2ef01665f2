#pragma once
// Legacy .xls workbooks through FreeXL, turned into a plain stream of sheets
// and cell values. The library has read past its buffers on damaged files,
// so the programs run this in a helper process of its own (vexlan_xls_reader)
// and read the stream it writes; a fault ends only that process.
//
// The stream: "VXXLS1\n", then records of one tag byte each:
//   'S' u32 n, n bytes            a sheet and its UTF-8 name
//   'N' u32 row, u16 col, f64     a number
//   'T' / 'D' / 'M' / 'H' u32 row, u16 col, u32 n, n bytes
//                                 text, date "yyyy-MM-dd", date and time
//                                 "yyyy-MM-dd HH:mm:ss", time text
//   'E'                           the end: everything was read
// Numbers are in the byte order of the machine (writer and reader are one build).

#include <cstdio>
#include <string>

namespace vx::xls {

inline constexpr const char kStreamMagic[] = "VXXLS1\n";

// What dumpXls returns; also the helper's exit code.
enum DumpResult {
    DumpOk = 0,
    DumpNotXls = 2,       // not a workbook FreeXL can open
    DumpDamaged = 3,      // opened, but a sheet or cell cannot be read
    DumpNoMemory = 4,     // more memory than it may have
    DumpTooLarge = 5,     // more cells than one workbook may bring
    DumpWriteFailed = 6,  // the stream could not be written
};

// Non-empty cells one workbook may bring.
inline constexpr long kMaxDumpCells = 2000000;

// Writes the workbook at path to out; on failure what says what failed.
DumpResult dumpXls(const char* path, std::FILE* out, std::string* what);

}  // namespace vx::xls
