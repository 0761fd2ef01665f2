#include "platform/mdb/mdb_dump.h"

#include "platform/files/helper_stream_writer.h"

#include <mdbtools.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vx::mdb {

namespace {

// A structure that does not hold: what says where.
struct Fault {
    DumpResult result;
    std::string what;
};

[[noreturn]] void damaged(const std::string& what) { throw Fault{DumpDamaged, what}; }

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void rc4(const uint8_t* key, int keyLen, uint8_t* data, int n)
{
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLen]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xff];
    }
}

using Writer = files::HelperStreamWriter;

// The file's pages, read on our own: the checks do not go through libmdb.
class Pages {
public:
    Pages(int fd, long count, int size) : m_fd(fd), m_count(count), m_size(size), m_buf(size_t(size)) {}
    long count() const { return m_count; }
    int size() const { return m_size; }
    // The page, or a fault naming what pointed at a page the file lacks.
    const uint8_t* read(uint32_t page, const char* pointedFrom)
    {
        if (long(page) >= m_count || page == 0)
            damaged(std::string(pointedFrom) + " points to page " + std::to_string(page) + " of " +
                    std::to_string(m_count));
        if (page == m_cached)
            return m_buf.data();
        if (pread(m_fd, m_buf.data(), size_t(m_size), off_t(page) * m_size) != m_size)
            damaged("page " + std::to_string(page) + " cannot be read");
        m_cached = page;
        return m_buf.data();
    }

private:
    int m_fd;
    long m_count;
    int m_size;
    std::vector<uint8_t> m_buf;
    uint32_t m_cached = UINT32_MAX;
};

struct Format {
    bool jet3 = true;
    int pageSize = 2048;
    int rowCountAt() const { return jet3 ? 8 : 12; }
};

// The bounds [start, end) of row r of a data page; faults when they leave the page.
void rowBounds(const uint8_t* page, const Format& f, int r, int* start, int* end, uint16_t* flags)
{
    const int rows = le16(page + f.rowCountAt());
    const int tableEnd = f.rowCountAt() + 2 + 2 * rows;
    if (tableEnd > f.pageSize || r >= rows)
        damaged("a row table longer than its page");
    const uint16_t raw = le16(page + f.rowCountAt() + 2 + 2 * r);
    *flags = raw & 0xc000;
    *start = raw & 0x1fff;
    *end = r == 0 ? f.pageSize : (le16(page + f.rowCountAt() + 2 * r) & 0x1fff);
    if (*start < tableEnd || *start > *end || *end > f.pageSize)
        damaged("a row longer than its page");
}

// The header: which format, and whether the file may be read at all.
DumpResult checkHeader(int fd, long fileSize, Format* f, uint16_t* codePage, std::string* what)
{
    uint8_t h[0x18 + 128 + 8] = {};
    const ssize_t got = pread(fd, h, sizeof h, 0);
    static const char engine[] = "Standard Jet DB";
    static const char ace[] = "Standard ACE DB";
    if (got < ssize_t(sizeof h) || h[0] != 0) {
        *what = "no Jet database";
        return DumpNotJet;
    }
    if (std::memcmp(h + 4, ace, sizeof ace - 1) == 0 || (std::memcmp(h + 4, engine, sizeof engine - 1) == 0 && h[0x14] >= 2)) {
        *what = "an Access 2007 or later database (.accdb)";
        return DumpAccdb;
    }
    if (std::memcmp(h + 4, engine, sizeof engine - 1) != 0 || h[0x14] > 1) {
        *what = "no Jet database";
        return DumpNotJet;
    }
    f->jet3 = h[0x14] == 0;
    f->pageSize = f->jet3 ? 2048 : 4096;
    const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    rc4(key, 4, h + 0x18, f->jet3 ? 126 : 128);
    *codePage = le16(h + 0x3c);
    if (le32(h + 0x3e) != 0) {
        *what = "an encrypted database";
        return DumpEncrypted;
    }
    // The password; Jet 4 masks it with the creation date.
    uint8_t mask[4] = {0, 0, 0, 0};
    if (!f->jet3) {
        double created;
        std::memcpy(&created, h + 0x72, 8);
        const int32_t m = (created > -2147483648.0 && created < 2147483647.0) ? int32_t(created) : 0;
        std::memcpy(mask, &m, 4);
    }
    const int pwLength = f->jet3 ? 20 : 40;
    for (int i = 0; i < pwLength; ++i)
        if ((h[0x42 + i] ^ mask[i % 4]) != 0) {
            *what = "a password-protected database";
            return DumpPassword;
        }
    // Two ways to be cut short; each says which, for the size it names.
    if (fileSize % f->pageSize != 0) {
        *what = "the file is cut short (" + std::to_string(fileSize) + " bytes, not whole pages of " +
                std::to_string(f->pageSize) + ")";
        return DumpDamaged;
    }
    if (fileSize < 3L * f->pageSize) {
        *what = "the file is cut short (" + std::to_string(fileSize) + " bytes, fewer than the 3 pages of " +
                std::to_string(f->pageSize) + " bytes a database begins with)";
        return DumpDamaged;
    }
    return DumpOk;
}

// A definition and its continuation pages: each a definition page, no loop.
void checkDefinition(Pages& pages, uint32_t first, const std::string& table)
{
    std::set<uint32_t> seen;
    for (uint32_t p = first; p != 0;) {
        if (!seen.insert(p).second)
            damaged("the definition of " + table + " loops back to page " + std::to_string(p));
        const uint8_t* pg = pages.read(p, ("the definition of " + table).c_str());
        if (pg[0] != 0x02)
            damaged("page " + std::to_string(p) + " of the definition of " + table + " is no definition page");
        p = le32(pg + 4);
    }
}

// The table's data pages by its usage map, and the rows libmdb will bring
// from them; faults on pages the file lacks or rows that leave their page.
//
// Jet flags a deleted row 0x8000 and a row moved to another page 0x4000 (the
// row left behind points to it, and the moved row is flagged 0x8000 where it
// now stands). libmdb 1.0 reads the two the other way round: it passes over
// the pointers and brings every row flagged 0x8000 as if it stood. So the
// rows it brings are sorted here, in its order: a moved row is kept (it comes
// where its new page is read), a deleted one is dropped.
struct RowScan {
    std::vector<bool> deleted;  // per row libmdb brings, in its order
    std::set<uint32_t> moved;   // where moved rows now stand (page << 8 | row)
};

RowScan scanRows(Pages& pages, const Format& f, const std::vector<uint8_t>& usageMap, uint32_t tdefPage,
                 const std::string& table)
{
    const unsigned char* map = usageMap.data();
    const size_t sz = usageMap.size();
    std::vector<uint32_t> listed;
    if (sz < 1)
        damaged("the usage map of " + table + " is empty");
    if (map[0] == 0) {
        if (sz < 5)
            damaged("the usage map of " + table + " is cut short");
        const uint32_t start = le32(map + 1);
        for (size_t i = 0; i < (sz - 5) * 8; ++i)
            if (map[5 + i / 8] & (1 << (i % 8)))
                listed.push_back(start + uint32_t(i));
    } else if (map[0] == 1) {
        const uint32_t perPage = uint32_t(f.pageSize - 4) * 8;
        for (size_t k = 0; 1 + 4 * k + 4 <= sz; ++k) {
            const uint32_t mp = le32(map + 1 + 4 * k);
            if (mp == 0)
                continue;
            const uint8_t* pg = pages.read(mp, ("the usage map of " + table).c_str());
            if (pg[0] != 0x05)
                damaged("the usage map of " + table + " points to page " + std::to_string(mp) + ", no map page");
            std::vector<uint8_t> bits(pg + 4, pg + f.pageSize);
            for (uint32_t i = 0; i < perPage; ++i)
                if (bits[i / 8] & (1 << (i % 8)))
                    listed.push_back(uint32_t(k) * perPage + i);
        }
    } else {
        damaged("the usage map of " + table + " has the unknown type " + std::to_string(map[0]));
    }
    RowScan scan;
    std::vector<uint32_t> pages_;  // this table's data pages
    for (uint32_t p : listed) {
        const uint8_t* pg = pages.read(p, ("the usage map of " + table).c_str());
        if (pg[0] != 0x01 || le32(pg + 4) != tdefPage)
            continue;  // not one of its data pages; libmdb passes over it too
        pages_.push_back(p);
        const int n = le16(pg + f.rowCountAt());
        for (int r = 0; r < n; ++r) {
            int start, end;
            uint16_t flags;
            rowBounds(pg, f, r, &start, &end, &flags);
            if (flags != 0x4000)
                continue;
            if (end - start < 4)
                damaged("a moved row of " + table + " on page " + std::to_string(p) + " has no pointer");
            if (!scan.moved.insert(le32(pg + start)).second)
                damaged("two rows of " + table + " point to the same moved row");
        }
    }
    size_t found = 0;
    for (uint32_t p : pages_) {
        const uint8_t* pg = pages.read(p, ("the usage map of " + table).c_str());
        const int n = le16(pg + f.rowCountAt());
        for (int r = 0; r < n; ++r) {
            int start, end;
            uint16_t flags;
            rowBounds(pg, f, r, &start, &end, &flags);
            if (flags & 0x4000)
                continue;  // a pointer, or a deleted one: libmdb passes over it
            const bool movedHere = (flags & 0x8000) && scan.moved.count(p << 8 | uint32_t(r));
            found += movedHere ? 1 : 0;
            if ((flags == 0 || movedHere) && end - start < (f.jet3 ? 1 : 2))
                damaged("an empty row of " + table + " on page " + std::to_string(p));
            scan.deleted.push_back(flags != 0 && !movedHere);
        }
    }
    if (found != scan.moved.size())
        damaged("a moved row of " + table + " points to a row its pages lack");
    return scan;
}

// The usage map of the definition at tdefPage, read on our own.
std::vector<uint8_t> usageMapOf(Pages& pages, const Format& f, uint32_t tdefPage, const std::string& table)
{
    const uint32_t pointer = le32(pages.read(tdefPage, ("the definition of " + table).c_str()) + (f.jet3 ? 35 : 55));
    const uint8_t* pg = pages.read(pointer >> 8, ("the usage map of " + table).c_str());
    if (pg[0] != 0x01 || int(pointer & 0xff) >= le16(pg + f.rowCountAt()))
        damaged("the usage map of " + table + " points to no row");
    int start, end;
    uint16_t flags;
    rowBounds(pg, f, int(pointer & 0xff), &start, &end, &flags);
    return std::vector<uint8_t>(pg + start, pg + end);
}

// One row of a long-value page, as [data, data + length).
const uint8_t* longValueRow(Pages& pages, const Format& f, uint32_t pointer, int* length, const std::string& where)
{
    const uint32_t page = pointer >> 8;
    const int row = int(pointer & 0xff);
    const uint8_t* pg = pages.read(page, ("a long value of " + where).c_str());
    if (pg[0] != 0x01 || std::memcmp(pg + 4, "LVAL", 4) != 0)
        damaged("a long value of " + where + " points to page " + std::to_string(page) + ", no long-value page");
    if (row >= le16(pg + f.rowCountAt()))
        damaged("a long value of " + where + " points to a row page " + std::to_string(page) + " lacks");
    int start, end;
    uint16_t flags;
    rowBounds(pg, f, row, &start, &end, &flags);
    *length = end - start;
    return pg + start;
}

// A memo or OLE value from its 12-byte head in the row.
std::string longValue(Pages& pages, const Format& f, const uint8_t* head, int fieldLength, const std::string& where)
{
    if (fieldLength < 12)
        damaged("a long value of " + where + " shorter than its head");
    const uint32_t word = le32(head);
    const uint32_t length = word & 0x3fffffff;
    if (long(length) > kMaxLongValue)
        throw Fault{DumpTooLarge, "a long value of " + where + " of " + std::to_string(length) + " bytes"};
    if (word & 0x80000000u) {
        if (long(length) > fieldLength - 12)
            damaged("a long value of " + where + " longer than its row");
        return std::string(reinterpret_cast<const char*>(head + 12), length);
    }
    const uint32_t pointer = le32(head + 4);
    if (word & 0x40000000u) {
        int n = 0;
        const uint8_t* data = longValueRow(pages, f, pointer, &n, where);
        if (uint32_t(n) < length)
            damaged("a long value of " + where + " longer than its long-value row");
        return std::string(reinterpret_cast<const char*>(data), length);
    }
    std::string value;
    value.reserve(length);
    std::set<uint32_t> seen;
    for (uint32_t p = pointer; p != 0;) {
        if (!seen.insert(p).second)
            damaged("the long-value chain of " + where + " loops");
        int n = 0;
        const uint8_t* data = longValueRow(pages, f, p, &n, where);
        if (n < 4)
            damaged("the long-value chain of " + where + " breaks");
        if (value.size() + size_t(n - 4) > length)
            damaged("the long-value chain of " + where + " is longer than its value");
        const uint32_t next = le32(data);
        value.append(reinterpret_cast<const char*>(data + 4), size_t(n - 4));
        p = next;
    }
    if (value.size() != length)
        damaged("the long-value chain of " + where + " breaks after " + std::to_string(value.size()) + " of " +
                std::to_string(length) + " bytes");
    return value;
}

// Names: libmdb hands out UTF-8; Jet 3 names were read as Latin-1 (see
// dumpMdb), so their bytes come back as they stand in the file.
std::string nameBytes(const char* utf8, bool jet3)
{
    std::string s(utf8);
    if (!jet3)
        return s;
    std::string raw;
    for (size_t i = 0; i < s.size(); ++i) {
        const uint8_t c = uint8_t(s[i]);
        if (c < 0x80) {
            raw += char(c);
        } else if ((c & 0xe0) == 0xc0 && i + 1 < s.size()) {
            raw += char(((c & 0x1f) << 6) | (uint8_t(s[i + 1]) & 0x3f));
            ++i;
        } else {
            raw += '?';
        }
    }
    return raw;
}

bool knownType(int type)
{
    switch (type) {
    case MDB_BOOL: case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_MONEY: case MDB_FLOAT:
    case MDB_DOUBLE: case MDB_DATETIME: case MDB_BINARY: case MDB_TEXT: case MDB_OLE: case MDB_MEMO:
    case MDB_REPID: case MDB_NUMERIC: return true;
    default: return false;
    }
}

int fixedLength(int type)
{
    switch (type) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT:
    case MDB_FLOAT: return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME: return 8;
    case MDB_NUMERIC: return 17;
    case MDB_REPID: return 16;
    default: return 0;
    }
}

void dumpTable(MdbHandle* mdb, MdbCatalogEntry* entry, Pages& pages, const Format& f, Writer& w)
{
    const std::string table = std::string("the table ") + entry->object_name;
    checkDefinition(pages, uint32_t(entry->table_pg), table);
    const RowScan scan =
        scanRows(pages, f, usageMapOf(pages, f, uint32_t(entry->table_pg), table), uint32_t(entry->table_pg), table);
    const long expected = long(scan.deleted.size());
    MdbTableDef* t = mdb_read_table(entry);
    if (!t)
        damaged("the definition of " + table + " cannot be read");
    struct Free {
        MdbTableDef* t;
        ~Free() { mdb_free_tabledef(t); }
    } freeTable{t};
    if (!mdb_read_columns(t) || t->columns->len != t->num_cols)
        damaged("the columns of " + table + " cannot be read");

    for (unsigned i = 0; i < t->num_cols; ++i) {
        const MdbColumn* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        if (!knownType(c->col_type))
            throw Fault{DumpDamaged, "the column " + std::string(c->name) + " of " + table + " has the type " +
                                         std::to_string(c->col_type) + " the reader does not know"};
    }
    w.tag('T');
    w.text(nameBytes(entry->object_name, f.jet3));
    w.u16(uint16_t(t->num_cols));
    for (unsigned i = 0; i < t->num_cols; ++i) {
        const MdbColumn* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        w.tag('C');
        w.u8(uint8_t(c->col_type));
        w.u8(c->is_long_auto ? 1 : 0);
        w.u16(uint16_t(c->col_size));
        // A Decimal column keeps its precision, then its scale; libmdb 1.0
        // names the two bytes the other way round (col_scale is the first).
        w.u8(uint8_t(c->col_prec));
        w.u8(uint8_t(c->col_scale));
        w.text(nameBytes(c->name, f.jet3));
    }

    mdb_rewind_table(t);
    long rows = 0;
    const int countSize = f.jet3 ? 1 : 2;
    while (mdb_fetch_row(t)) {
        if (++rows > expected)
            damaged(table + " brings more rows than its pages hold");
        const uint8_t* pg = mdb->pg_buf;
        int start, end;
        uint16_t flags;
        rowBounds(pg, f, int(t->cur_row) - 1, &start, &end, &flags);
        if ((flags & 0x8000) && !scan.moved.count(uint32_t(t->cur_phys_pg) << 8 | (t->cur_row - 1)))
            continue;  // deleted: libmdb brings it all the same
        const int rowCols = f.jet3 ? pg[start] : le16(pg + start);
        const int maskSize = (rowCols + 7) / 8;
        if (end - start < countSize + maskSize)
            damaged("a row of " + table + " shorter than its null mask");
        const uint8_t* mask = pg + end - maskSize;
        const std::string where = table + " on page " + std::to_string(t->cur_phys_pg);
        w.tag('R');
        for (unsigned i = 0; i < t->num_cols; ++i) {
            const MdbColumn* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            const bool present = c->col_num < rowCols && (mask[c->col_num / 8] & (1 << (c->col_num % 8)));
            if (c->col_type == MDB_BOOL) {
                w.tag('Y');
                w.u8(present ? 1 : 0);
                continue;
            }
            if (!present) {
                w.tag('0');
                continue;
            }
            const int vs = c->cur_value_start;
            const int vl = c->cur_value_len;
            if (vl > 0 && (vs < start || vs + vl > end))
                damaged("a value of " + where + " outside its row");
            const uint8_t* v = pg + vs;
            const int need = fixedLength(c->col_type);
            if (need > 0 && vl < need)
                damaged("a value of " + where + " shorter than its type");
            switch (c->col_type) {
            case MDB_BYTE: w.tag('I'); w.i64(v[0]); break;
            case MDB_INT: w.tag('I'); w.i64(int16_t(le16(v))); break;
            case MDB_LONGINT: w.tag('I'); w.i64(int32_t(le32(v))); break;
            case MDB_MONEY: {
                int64_t m;
                std::memcpy(&m, v, 8);
                w.tag('M');
                w.i64(m);
                break;
            }
            case MDB_FLOAT: {
                float x;
                std::memcpy(&x, v, 4);
                w.tag('F');
                w.f64(double(x));
                break;
            }
            case MDB_DOUBLE:
            case MDB_DATETIME: {
                double x;
                std::memcpy(&x, v, 8);
                w.tag(c->col_type == MDB_DOUBLE ? 'F' : 'D');
                w.f64(x);
                break;
            }
            case MDB_NUMERIC: w.tag('N'); w.bytes(v, 17); break;
            case MDB_TEXT:
                w.tag('S');
                w.u32(uint32_t(vl));
                w.bytes(v, size_t(vl));
                break;
            case MDB_REPID:
            case MDB_BINARY:
                w.tag('B');
                w.u32(uint32_t(vl));
                w.bytes(v, size_t(vl));
                break;
            case MDB_MEMO:
            case MDB_OLE: {
                const std::string value = longValue(pages, f, v, vl, where);
                w.tag(c->col_type == MDB_MEMO ? 'S' : 'B');
                w.text(value);
                break;
            }
            default:
                throw Fault{DumpDamaged, "the column " + std::string(c->name) + " of " + table + " has the type " +
                                             std::to_string(c->col_type) + " the reader does not know"};
            }
        }
        if (!w.ok)
            return;
    }
    if (rows != expected)
        damaged(table + " brings " + std::to_string(rows) + " of the " + std::to_string(expected) +
                " rows its pages hold");
}

DumpResult dumpOpen(const char* path, int fd, long fileSize, Writer& w, std::string* what)
{
    Format f;
    uint16_t codePage = 0;
    if (DumpResult r = checkHeader(fd, fileSize, &f, &codePage, what); r != DumpOk)
        return r;
    Pages pages(fd, fileSize / f.pageSize, f.pageSize);
    checkDefinition(pages, 2, "the catalogue");

    // Jet 3 texts are read as Latin-1 so that their bytes survive; the
    // programs decode them in the code page of the setting.
    setenv("MDB_JET3_CHARSET", "ISO-8859-1", 1);
    MdbHandle* mdb = mdb_open(path, MDB_NOFLAGS);
    if (!mdb)
        damaged("libmdb cannot open it");
    struct Close {
        MdbHandle* m;
        ~Close() { mdb_close(m); }
    } close{mdb};
    // Every row of the catalogue: one libmdb passes over is a damaged file.
    // Objects deleted from the database keep their rows, flagged deleted.
    const RowScan objects = scanRows(pages, f, usageMapOf(pages, f, 2, "the catalogue"), 2, "the catalogue");
    if (!mdb_read_catalog(mdb, MDB_ANY) || size_t(mdb->num_catalog) != objects.deleted.size())
        damaged("the catalogue cannot be read");
    w.tag('F');
    w.u8(f.jet3 ? 3 : 4);
    w.u16(codePage);
    for (unsigned i = 0; i < mdb->num_catalog && w.ok; ++i) {
        MdbCatalogEntry* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (!objects.deleted[i] && mdb_is_user_table(entry))
            dumpTable(mdb, entry, pages, f, w);
    }
    w.tag('E');
    return DumpOk;
}

}  // namespace

DumpResult dumpMdb(const char* path, std::FILE* out, std::string* what)
{
    std::string ignored;
    if (!what)
        what = &ignored;
    Writer w{out};
    w.bytes(kStreamMagic, sizeof kStreamMagic - 1);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *what = std::string("cannot be opened: ") + std::strerror(errno);
        return DumpNotJet;
    }
    struct stat st{};
    fstat(fd, &st);
    DumpResult result = DumpOk;
    try {
        result = dumpOpen(path, fd, long(st.st_size), w, what);
    } catch (const Fault& fault) {
        *what = fault.what;
        result = fault.result;
    } catch (const std::bad_alloc&) {
        *what = "memory";
        result = DumpNoMemory;
    }
    ::close(fd);
    if (result != DumpOk)
        return result;
    if (std::fflush(w.out) != 0 || !w.ok) {
        *what = "output";
        return DumpWriteFailed;
    }
    return DumpOk;
}

}  // namespace vx::mdb
