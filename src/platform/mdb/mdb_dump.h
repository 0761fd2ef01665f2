#pragma once
// Jet 3 and Jet 4 database files (.mdb) through libmdb (mdbtools), turned
// into a plain stream of tables, columns and rows. libmdb trusts the page
// pointers it reads, so the programs run this in a helper process of its own
// (vexlan_mdb_reader) under memory and processor limits, and read the stream
// it writes; a fault on a damaged file ends only that process. Before libmdb
// is given a file, the header, the definition chains, the usage maps, the
// row tables of the data pages and every long-value chain are checked here,
// so that a damaged file is named damaged rather than read short.
//
// The stream: "VXMDB1\n", then records of one tag byte each:
//   'F' u8 format (3 or 4), u16 code page of the header
//   'T' u32 n, n bytes name; u16 columns     a table
//   'C' u8 Jet type, u8 flags (1: autonumber), u16 size in bytes, u8 scale,
//       u8 precision, u32 n, n bytes name     a column of the last table
//   'R'                                        a row: one value per column:
//       '0'                    Null
//       'Y' u8                 Yes/No (1 or 0)
//       'I' i64                Byte, Integer, Long
//       'M' i64                Currency in ten-thousandths
//       'F' f64                Single, Double
//       'D' f64                Date: days since 1899-12-30
//       'N' u8 sign, 16 bytes  Numeric: sign 0x80 = negative, four 32-bit
//                              little-endian words, the most significant first
//       'S' u32 n, n bytes     Text or Memo as stored (Jet 3: code page bytes;
//                              Jet 4: UCS-2, or 0xFF 0xFE and compressed)
//       'B' u32 n, n bytes     Binary, OLE object, or replication ID (16 bytes)
//   'E'                                        the end: everything was read
// Names are code page bytes (Jet 3) or UTF-8 (Jet 4). Numbers are in the
// byte order of the machine (writer and reader are one build).

#include <cstdio>
#include <string>

namespace vx::mdb {

inline constexpr const char kStreamMagic[] = "VXMDB1\n";

// What dumpMdb returns; also the helper's exit code.
enum DumpResult {
    DumpOk = 0,
    DumpNotJet = 2,       // no Jet database at all
    DumpDamaged = 3,      // a Jet file whose structure does not hold
    DumpNoMemory = 4,     // more memory than it may have
    DumpTooLarge = 5,     // a value or table beyond what one file may bring
    DumpWriteFailed = 6,  // the stream could not be written
    DumpAccdb = 7,        // an Access 2007 or later file (.accdb)
    DumpEncrypted = 8,    // encrypted pages
    DumpPassword = 9,     // a database password
};

// One long value (memo or OLE object) may bring at most this many bytes.
inline constexpr long kMaxLongValue = 64L << 20;

// Writes the database at path to out; on failure what says what failed.
DumpResult dumpMdb(const char* path, std::FILE* out, std::string* what);

}  // namespace vx::mdb
