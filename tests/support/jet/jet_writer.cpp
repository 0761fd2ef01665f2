/*
 * Builds a Jet 3 or Jet 4 database in memory, page by page, and can compare the file with what the
 * mdbtools programs read from it. Writer keeps the pages in a vector whose index is the page
 * number; rows, long values, usage maps and definitions refer to each other by these numbers. For
 * each table the rows are placed first, then the maps of their pages, then the definition that
 * points to the maps; the catalog follows once the tables' page numbers are known, and the header
 * comes last. writeJet and writeJetFile wrap this, while checkWithMdbTools works from the file and
 * the same table list. Content the writer cannot encode or lay out ends in a std::runtime_error.
 */
#include "support/jet/jet_writer.h"

#include "platform/files/legacy_text_file.h"

#include <QFile>
#include <QUuid>
#include <QProcess>
#include <QProcessEnvironment>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vx::testjet {

namespace {

// Little-endian store into existing bytes; the caller makes sure that at and at + 1 lie inside b.
// 0x1234 is stored as 34 12.
void put16(QByteArray& b, int at, uint32_t v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}
void put32(QByteArray& b, int at, uint32_t v)
{
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}
void app16(QByteArray& b, uint32_t v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void app32(QByteArray& b, uint32_t v)
{
    app16(b, v & 0xffff);
    app16(b, v >> 16);
}
// Copies the value as it lies in memory, so the file's little-endian order relies on a
// little-endian host. The integer helpers above do not.
template <typename T>
void appRaw(QByteArray& b, T v)
{
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// RC4 applied in place. The cipher is its own inverse, so the same call with the same key restores
// the data.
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

// Bytes a value takes in the fixed part of a row, or -1 for types stored in the variable part.
// Bool is fixed with 0 bytes because its value lives in the row's bit mask.
int fixedSize(Type t)
{
    switch (t) {
    case Type::Byte: return 1;
    case Type::Integer: return 2;
    case Type::Long:
    case Type::Single: return 4;
    case Type::Currency:
    case Type::Double:
    case Type::Date: return 8;
    case Type::Numeric: return 17;
    case Type::Guid: return 16;
    case Type::Bool: return 0;
    default: return -1;  // variable
    }
}

bool isFixed(Type t) { return fixedSize(t) >= 0; }

// Address of a row. The pointer form keeps the row in the low byte and the page above it: page 5,
// row 3 gives 0x503. That is why addRow stops at 255 rows a page.
struct RowRef {
    int page;
    int row;
    uint32_t pointer() const { return uint32_t(page) << 8 | uint32_t(row); }
};

// Good for one write() call, since pages pile up in m_pages and write() counts on the numbers 0, 1
// and 2. m_pages may reallocate whenever a page is added, so methods pass page numbers around and
// take a reference only after the last page they need exists.
class Writer {
public:
    explicit Writer(const Options& o) : m_o(o), m_jet3(o.format == Format::Jet3), m_ps(pageSize(o.format)) {}

    QByteArray write(const QList<Table>& tables)
    {
        // The first three pages must be created in this order, because the header is written to
        // page 0 and the catalog definition to page 2 by number.
        m_pages.push_back(QByteArray(m_ps, '\0'));  // 0: the database page
        m_mapPage = newPage(0x01, 0);                // 1: usage maps
        m_pages.push_back(QByteArray());             // 2: MSysObjects, written last

        struct Written {
            QString name;
            int tdef;
        };
        std::vector<Written> written;
        for (const Table& t : tables) {
            // The page number is reserved before the table is written: data pages name their
            // definition page, and the catalog uses the same number as the table's Id.
            const int tdef = int(m_pages.size());
            m_pages.push_back(QByteArray());
            writeTable(t, tdef, false);
            written.push_back({t.name, tdef});
        }
        Table catalog;
        catalog.name = QStringLiteral("MSysObjects");
        catalog.columns = {{QStringLiteral("Id"), Type::Long},          {QStringLiteral("ParentId"), Type::Long},
                           {QStringLiteral("Name"), Type::Text, 128},   {QStringLiteral("Type"), Type::Integer},
                           {QStringLiteral("Flags"), Type::Long},       {QStringLiteral("LvProp"), Type::Ole}};
        // The flag value 0x80000002 does not fit a signed 32-bit column as a positive number, so
        // it is given as -2147483646, which fixedValue stores with the same bits. This row is
        // number 0, so the first user table is row 1.
        catalog.rows.append(QVariantList{2, 0, QStringLiteral("MSysObjects"), 1, qint64(0x80000002u) - (qint64(1) << 32), QVariant()});
        for (size_t k = 0; k < written.size(); ++k) {
            // A deleted table keeps its pages; only its catalog row gets the deleted mark. The
            // size is read before the append and is therefore the index of the row about to be
            // added.
            if (tables[qsizetype(k)].deleted)
                catalog.deletedRows.append(int(catalog.rows.size()));
            catalog.rows.append(QVariantList{written[k].tdef, 0, written[k].name, 1, 0, QVariant()});
        }
        writeTable(catalog, 2, true);
        writeHeader();
        QByteArray out;
        out.reserve(qsizetype(m_pages.size()) * m_ps);
        // Page n lands at byte n * m_ps only if each page is exactly m_ps long. The empty
        // placeholders have been replaced by writeTable by now.
        for (const QByteArray& p : m_pages)
            out += p;
        return out;
    }

private:
    // Where each column's value goes in a row, shared by rowBytes and the column entries of the
    // definition so that the two cannot disagree.
    struct Layout {
        QList<int> fixedOffset;  // per column; -1 for variable
        QList<int> varIndex;     // per column; -1 for fixed
        int fixedTotal = 0;
        int varCount = 0;
    };

    int newPage(uint8_t type, uint32_t tdef)
    {
        QByteArray p(m_ps, '\0');
        p[0] = char(type);
        p[1] = 1;
        put32(p, 4, tdef);
        // Free space of an empty page: all but the header and the 2-byte row count. With 4096-byte
        // pages and a count at 12 this is 4082.
        put16(p, 2, uint32_t(m_ps - rco() - 2));
        m_pages.push_back(p);
        return int(m_pages.size()) - 1;
    }
    int newLvalPage()
    {
        const int p = newPage(0x01, 0);
        // Long-value pages carry this mark in the four bytes where a data page has its definition
        // page number.
        std::memcpy(m_pages[size_t(p)].data() + 4, "LVAL", 4);
        return p;
    }
    // Offset of the 2-byte row count. The slots with the row starts follow it, 2 bytes each.
    int rco() const { return m_jet3 ? 8 : 12; }
    int rowsOn(int page) const
    {
        const QByteArray& p = m_pages[size_t(page)];
        return uint8_t(p[rco()]) | uint8_t(p[rco() + 1]) << 8;
    }
    // Rows grow down from the end of the page, so the last slot holds the lowest start. The mask
    // drops the 0x4000 and 0x8000 flags kept in the same 16 bits.
    int topOf(int page) const
    {
        const int n = rowsOn(page);
        if (n == 0)
            return m_ps;
        const QByteArray& p = m_pages[size_t(page)];
        const int at = rco() + 2 + 2 * (n - 1);
        return (uint8_t(p[at]) | uint8_t(p[at + 1]) << 8) & 0x1fff;
    }
    // Space between the slots and the lowest row, less the slot the next row will need. emptyRoom
    // gives the same figure for a page without rows, which is the longest row that can be stored
    // at all.
    int roomOn(int page) const { return topOf(page) - (rco() + 2 + 2 * (rowsOn(page) + 1)); }
    int emptyRoom() const { return m_ps - (rco() + 4); }
    // Places bytes as the next row of page; false when they do not fit.
    bool addRow(int page, const QByteArray& row, int* rowIndex = nullptr, uint16_t flags = 0)
    {
        const int n = rowsOn(page);
        if (n >= 255 || roomOn(page) < row.size())
            return false;
        // On an empty 4096-byte page a 100-byte row starts at 3996. The free space then becomes
        // 3996 - 16 = 3980, as the slots end at 16 in the format with the count at 12.
        const int start = topOf(page) - int(row.size());
        QByteArray& p = m_pages[size_t(page)];
        std::memcpy(p.data() + start, row.constData(), size_t(row.size()));
        put16(p, rco() + 2 + 2 * n, uint32_t(start) | flags);
        put16(p, rco(), uint32_t(n + 1));
        put16(p, 2, uint32_t(start - (rco() + 2 + 2 * (n + 1))));
        if (rowIndex)
            *rowIndex = n;
        return true;
    }

    QByteArray encodeText(const QString& s) const
    {
        // Jet 3 stores text in the database code page. A character that cannot be encoded stops
        // the whole write and is not replaced silently.
        if (m_jet3) {
            QString error;
            auto bytes = vx::files::encodeLegacyText(s, m_o.codePage, &error);
            if (!bytes)
                throw std::runtime_error(error.toStdString());
            return *bytes;
        }
        // Jet 4 can store text with one byte a character behind the mark ff fe: Hi becomes ff fe
        // 48 69. That works for codes 1 to 0xff only; a zero byte has a meaning of its own in the
        // compressed form, so a text with one is written as UTF-16. Empty text gives no bytes and
        // no mark.
        bool compressible = s.size() <= 1024;
        for (QChar c : s)
            if (c.unicode() == 0 || c.unicode() > 0xff)
                compressible = false;
        QByteArray b;
        if (compressible && !s.isEmpty()) {
            b.append(char(0xff));
            b.append(char(0xfe));
            for (QChar c : s)
                b.append(char(c.unicode()));
            return b;
        }
        for (QChar c : s)
            app16(b, c.unicode());
        return b;
    }
    // Column names in the definition are plain UTF-16 in Jet 4, never the compressed form
    // encodeText may choose.
    QByteArray encodeName(const QString& s) const
    {
        if (m_jet3)
            return encodeText(s);
        QByteArray b;
        for (QChar c : s)
            app16(b, c.unicode());
        return b;
    }

    // The long-value form of a memo or OLE value: its 12-byte header, and the
    // bytes after it when they stay in the row.
    QByteArray longValue(const QByteArray& data)
    {
        QByteArray h;
        const uint32_t len = uint32_t(data.size());
        // Three forms, told apart by the top bits of the length: 0x80000000 for data in the row,
        // 0x40000000 for data in a single row elsewhere, neither for a chain.
        if (data.size() <= m_o.memoInlineMax) {
            app32(h, len | 0x80000000u);
            app32(h, 0);
            app32(h, 0);
            return h + data;
        }
        // A memoChunkMax of 0 means no limit. A positive one forces longer values into a chain
        // even when they would fit on a page.
        if (data.size() <= emptyRoom() && (m_o.memoChunkMax == 0 || data.size() <= m_o.memoChunkMax)) {
            int row = 0;
            // m_lval is shared by all tables, so values fill up one page before another is opened.
            // The second addRow cannot fail, because the size was checked against an empty page.
            if (m_lval < 0 || !addRow(m_lval, data, &row)) {
                m_lval = newLvalPage();
                addRow(m_lval, data, &row);
            }
            app32(h, len | 0x40000000u);
            app32(h, RowRef{m_lval, row}.pointer());
            app32(h, 0);
            return h;
        }
        // A chain: each piece starts with the pointer to the next.
        int pos = 0;
        RowRef first{-1, 0}, prev{-1, 0};
        while (pos < data.size()) {
            // Opens a new page rather than leaving a tiny piece on a nearly full one. Testing the
            // row count here also matters because the result of addRow below is not looked at.
            if (m_lval < 0 || roomOn(m_lval) < 64 || rowsOn(m_lval) >= 255)
                m_lval = newLvalPage();
            // Four bytes are kept for the pointer in front of the piece. With a memoChunkMax of
            // 100, a 250-byte value is cut into 100, 100 and 50.
            int take = std::min<int>(int(data.size()) - pos, roomOn(m_lval) - 4);
            if (m_o.memoChunkMax > 0)
                take = std::min(take, m_o.memoChunkMax);
            QByteArray piece;
            // Zero ends the chain. The previous piece is patched once this one has an address, so
            // the last piece simply keeps its zero.
            app32(piece, 0);
            piece += data.mid(pos, take);
            int row = 0;
            addRow(m_lval, piece, &row);
            const RowRef here{m_lval, row};
            if (prev.page < 0)
                first = here;
            else
                patchNext(prev, here.pointer());
            prev = here;
            pos += take;
        }
        app32(h, len);
        app32(h, first.pointer());
        app32(h, 0);
        return h;
    }
    // Overwrites the first four bytes of a stored row. Chain pieces and the stubs of moved rows
    // both begin with a pointer, so both use it; the mask is needed because a stub's slot carries
    // 0x4000.
    void patchNext(const RowRef& at, uint32_t next)
    {
        QByteArray& p = m_pages[size_t(at.page)];
        const int off = rco() + 2 + 2 * at.row;
        const int start = (uint8_t(p[off]) | uint8_t(p[off + 1]) << 8) & 0x1fff;
        put32(p, start, next);
    }

    // Fixed offsets count from the byte after the row's column count. Long, Bool, Text, Double
    // give the offsets 0, 4, -1, 4 and a total of 12; the Bool shares the offset of the Double
    // because it takes no space.
    Layout layoutOf(const Table& t) const
    {
        Layout l;
        for (const Column& c : t.columns) {
            if (isFixed(c.type)) {
                l.fixedOffset.append(l.fixedTotal);
                l.varIndex.append(-1);
                l.fixedTotal += fixedSize(c.type);
            } else {
                l.fixedOffset.append(-1);
                l.varIndex.append(l.varCount++);
            }
        }
        return l;
    }

    QByteArray fixedValue(const Column& c, const QVariant& v) const
    {
        QByteArray b;
        switch (c.type) {
        case Type::Byte: b.append(char(uint8_t(v.toInt()))); break;
        case Type::Integer: app16(b, uint16_t(int16_t(v.toInt()))); break;
        case Type::Long: app32(b, uint32_t(int32_t(v.toLongLong()))); break;
        case Type::Single: appRaw(b, float(v.toDouble())); break;
        case Type::Double: appRaw(b, v.toDouble()); break;
        case Type::Date: appRaw(b, oleDate(v.toDateTime())); break;
        // Currency is a 64-bit integer in ten-thousandths: 1.25 is stored as 12500.
        case Type::Currency: appRaw(b, int64_t(std::llround(v.toDouble() * 10000.0))); break;
        case Type::Guid: {
            const QUuid id = v.toUuid();
            app32(b, id.data1);
            app16(b, id.data2);
            app16(b, id.data3);
            b.append(reinterpret_cast<const char*>(id.data4), 8);
            break;
        }
        case Type::Numeric: {
            // A sign byte, then the scaled magnitude as four 32-bit words, highest word first but
            // each word little-endian. -12.34 at scale 2 gives 0x80, three zero words and 1234.
            // Rounding goes through a 64-bit integer, which bounds the magnitude.
            double scaled = std::fabs(v.toDouble()) * std::pow(10.0, c.scale);
            unsigned __int128 n = (unsigned __int128)(std::llround(scaled));
            b.append(char(v.toDouble() < 0 ? 0x80 : 0));
            for (int w = 3; w >= 0; --w)
                app32(b, uint32_t(n >> (32 * w)));
            break;
        }
        default: break;
        }
        return b;
    }

    // A row is the column count, the fixed area, the variable values, their offsets and count,
    // then the bit mask. Readers find the variable part from the end backwards, so the order of
    // the tail matters. Encoding a memo or OLE value may add long-value pages as a side effect.
    QByteArray rowBytes(const Table& t, const Layout& l, const QVariantList& values)
    {
        const int cols = int(t.columns.size());
        const int countSize = m_jet3 ? 1 : 2;
        QByteArray row;
        if (m_jet3)
            row.append(char(cols));
        else
            app16(row, uint32_t(cols));
        row.append(QByteArray(l.fixedTotal, '\0'));
        QByteArray mask((cols + 7) / 8, '\0');
        QList<int> varOffsets;
        for (int i = 0; i < cols; ++i) {
            const Column& c = t.columns[i];
            // A row shorter than the column list is filled up with nulls.
            const QVariant v = i < values.size() ? values[i] : QVariant();
            const bool isNull = !v.isValid() || v.isNull();
            // For a Bool the mask bit is the value itself, so null and false are stored alike. For
            // other types a set bit means that a value is present.
            if (c.type == Type::Bool) {
                if (!isNull && v.toBool())
                    mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
                continue;
            }
            if (!isNull)
                mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
            if (l.fixedOffset[i] >= 0) {
                if (!isNull) {
                    const QByteArray b = fixedValue(c, v);
                    std::memcpy(row.data() + countSize + l.fixedOffset[i], b.constData(), size_t(b.size()));
                }
                continue;
            }
            // Recorded for a null too: it then equals the next offset, which makes the length
            // zero. Offsets count from the start of the row.
            varOffsets.append(int(row.size()));
            if (isNull)
                continue;
            switch (c.type) {
            case Type::Text: row += encodeText(v.toString()); break;
            case Type::Binary: row += v.toByteArray(); break;
            case Type::Memo: row += longValue(encodeText(v.toString())); break;
            case Type::Ole: row += longValue(v.toByteArray()); break;
            default: break;
            }
        }
        // A table without variable columns has neither offsets nor a count, just the mask after
        // the fixed area.
        if (l.varCount > 0) {
            const int eod = int(row.size());
            varOffsets.append(eod);
            const int n = l.varCount;
            if (m_jet3) {
                // Jet 3 keeps only the low byte of each offset, and a jump table tells where the
                // offsets pass a multiple of 256. Its length follows from the row length, which
                // includes the table itself, so the loop repeats until the number settles. Data
                // ending at 254 with one variable column and one mask byte has a tail of 4: 258
                // bytes ask for one jump, and 259 still do.
                const int tail = (n + 1) + 1 + int(mask.size());
                int jumps = 0;
                for (;;) {
                    const int len = eod + tail + jumps;
                    const int j = (len - 1) / 256;
                    if (j == jumps)
                        break;
                    jumps = j;
                }
                // Multiples of 256 reached by the data itself. The tail can push the row past one
                // more, which is covered by one filler byte below; a larger difference is refused.
                const int real = eod / 256;
                if (jumps - real > 1)
                    throw std::runtime_error("row layout the writer cannot express");
                for (int i = n; i >= 0; --i)
                    row.append(char(varOffsets[i] & 0xff));
                QByteArray jumpTable;
                // Entry k is the first variable index whose offset is at least 256 * (k + 1).
                // Offsets 10 and 300 with the data ending at 600 give the entries 1 and 2.
                for (int k = 0; k < real; ++k) {
                    int first = n;
                    for (int i = 0; i <= n; ++i)
                        if (varOffsets[i] >= 256 * (k + 1)) {
                            first = i;
                            break;
                        }
                    jumpTable.append(char(first));
                }
                if (jumps > real)
                    jumpTable.append(char(0xff));
                // Written backwards like the offsets, so the filler comes first and entry 0 stands
                // right before the count.
                for (qsizetype k = jumpTable.size() - 1; k >= 0; --k)
                    row.append(jumpTable[k]);
                row.append(char(n));
            } else {
                // Jet 4 offsets are 16 bits wide and need no jump table. The end of the data goes
                // first and the first column's offset last.
                for (int i = n; i >= 0; --i)
                    app16(row, uint32_t(varOffsets[i]));
                app16(row, uint32_t(n));
            }
        }
        row += mask;
        return row;
    }

    void writeTable(const Table& t, int tdefPage, bool system)
    {
        const Layout l = layoutOf(t);
        QList<int> dataPages;
        int current = -1;
        // A moved row leaves a pointer where it stood (flagged 0x4000) and
        // stands on a page of its own, flagged 0x8000 as if deleted.
        auto place = [&](const QByteArray& row, uint16_t flags, bool freshPage) {
            // Adds the row to the current page or to a new one. Pages are listed in the order they
            // are created, which gives usageMap the ascending list it needs.
            int index = 0;
            if (freshPage || current < 0 || !addRow(current, row, &index, flags)) {
                current = newPage(0x01, uint32_t(tdefPage));
                dataPages.append(current);
                addRow(current, row, &index, flags);
            }
            return RowRef{current, index};
        };
        QList<QPair<RowRef, QByteArray>> moved;
        for (int r = 0; r < t.rows.size(); ++r) {
            const QByteArray row = rowBytes(t, l, t.rows[r]);
            // An empty page is the most a row can get. Without this test the second addRow in
            // place would fail unnoticed and the row would be lost.
            if (row.size() > emptyRoom())
                throw std::runtime_error("a row longer than a page");
            // The stub is four zero bytes until the real row has an address. A row listed as both
            // moved and deleted is handled as moved.
            if (t.movedRows.contains(r)) {
                moved.append({place(QByteArray(4, '\0'), 0x4000, false), row});
                continue;
            }
            place(row, t.deletedRows.contains(r) ? 0x8000 : 0, false);
        }
        // Moved rows are placed after all the others, and the first of them forces a new page, so
        // that none shares a page with the stubs.
        for (qsizetype k = 0; k < moved.size(); ++k) {
            const RowRef there = place(moved[k].second, 0x8000, k == 0);
            patchNext(moved[k].first, there.pointer());
        }
        // Both maps are stored before the definition is built, since it contains their addresses.
        // The second map is always empty.
        const RowRef used = placeMapRow(usageMap(dataPages));
        const RowRef free = placeMapRow(usageMap({}));

        // The definition.
        QByteArray d;
        d.append(char(0x02));
        d.append(char(0x01));
        if (m_jet3)
            d.append("VC", 2);
        else
            app16(d, 0);
        app32(d, 0);  // next page, patched below
        app32(d, 0);  // length, patched below
        if (!m_jet3)
            app32(d, 0);
        app32(d, uint32_t(t.rows.size()));
        app32(d, 0);  // next autonumber
        if (!m_jet3) {
            app32(d, 0);
            app32(d, 0);
            d.append(QByteArray(8, '\0'));
        }
        d.append(char(system ? 0x53 : 0x4e));
        // The column count appears twice, with the number of variable columns between the two.
        app16(d, uint32_t(t.columns.size()));
        app16(d, uint32_t(l.varCount));
        app16(d, uint32_t(t.columns.size()));
        app32(d, 0);  // logical indexes
        app32(d, 0);  // index entries
        app32(d, used.pointer());
        app32(d, free.pointer());
        for (int i = 0; i < t.columns.size(); ++i) {
            const Column& c = t.columns[i];
            const bool fixed = l.fixedOffset[i] >= 0;
            const bool text = c.type == Type::Text || c.type == Type::Memo;
            int size = 0;
            // Text sizes are in bytes: 50 characters are 50 in Jet 3 and 100 in Jet 4. Memo and
            // OLE columns keep 0.
            if (c.type == Type::Text)
                size = m_jet3 ? c.size : 2 * c.size;
            else if (c.type == Type::Binary)
                size = c.size;
            else if (fixed)
                size = fixedSize(c.type);
            // The low bit sets fixed columns apart from variable ones, and 0x04 marks an
            // autonumber.
            uint8_t flags = fixed ? 0x03 : 0x02;
            if (c.autoNumber)
                flags |= 0x04;
            QByteArray e;
            // The value of the Type enumerator goes into the file as the column's type code, so
            // the enumerators must not be renumbered.
            e.append(char(c.type));
            if (!m_jet3)
                app32(e, 0);
            app16(e, uint32_t(i));                            // column number
            app16(e, uint32_t(fixed ? 0 : l.varIndex[i]));    // place among the variable ones
            app16(e, uint32_t(i));                            // column id
            if (m_jet3) {
                app16(e, 0);
                // Precision and scale take the two bytes that other types use otherwise, so
                // entries keep one length: 18 bytes in Jet 3, 25 in Jet 4.
                if (c.type == Type::Numeric) {
                    e.append(char(c.precision));
                    e.append(char(c.scale));
                } else {
                    app16(e, text ? 0x0409 : 0);
                }
                app16(e, text ? 1251 : 0);
                e.append(char(flags));
            } else {
                if (c.type == Type::Numeric) {
                    e.append(char(c.precision));
                    e.append(char(c.scale));
                } else {
                    app16(e, text ? 0x0409 : 0);
                }
                app16(e, 0);
                e.append(char(flags));
                e.append(char(text ? 0x01 : 0x00));
                app32(e, 0);
            }
            app16(e, uint32_t(fixed ? l.fixedOffset[i] : 0));
            app16(e, uint32_t(size));
            d += e;
        }
        // Names follow after the last column entry, in column order, each with its length in
        // bytes: one byte of length in Jet 3, two in Jet 4, where Id has length 4.
        for (const Column& c : t.columns) {
            const QByteArray name = encodeName(c.name);
            if (m_jet3)
                d.append(char(name.size()));
            else
                app16(d, uint32_t(name.size()));
            d += name;
        }
        app16(d, 0xffff);
        // The length leaves out the 8-byte page header and must be set before the split, as it
        // covers all parts together.
        put32(d, 8, uint32_t(d.size() - 8));

        // Split over as many definition pages as it takes.
        QList<QByteArray> parts;
        parts.append(d.left(m_ps));
        // Each further page repeats the 8-byte header and so holds m_ps - 8 bytes. A definition of
        // 5000 bytes on 4096-byte pages becomes 4096 bytes and a second page with 904 after its
        // header.
        for (qsizetype at = m_ps; at < d.size(); at += m_ps - 8) {
            QByteArray p = d.left(8);
            p += d.mid(at, m_ps - 8);
            parts.append(p);
        }
        // The first part goes to the reserved page, whose number the data pages already carry. The
        // rest get new pages, and all numbers are known before the links are written.
        QList<int> where{tdefPage};
        for (int k = 1; k < parts.size(); ++k) {
            m_pages.push_back(QByteArray());
            where.append(int(m_pages.size()) - 1);
        }
        for (int k = 0; k < parts.size(); ++k) {
            QByteArray p = parts[k];
            p.resize(m_ps, '\0');
            put32(p, 4, k + 1 < parts.size() ? uint32_t(where[k + 1]) : 0);
            if (!m_jet3)
                put16(p, 2, 0);
            m_pages[size_t(where[k])] = p;
        }
    }

    // A map of the pages in the row itself; one too wide for a row, or any
    // map when the options ask, as pointers to map pages of their own.
    QByteArray usageMap(const QList<int>& pages)
    {
        QByteArray m;
        // Relies on an ascending list: the first and last entries give the range. Pages 7, 9 and
        // 10 give start 7, a span of 4 and the bits 1, 4 and 8, that is the byte 0x0d. No pages
        // give one zero byte.
        const int start = pages.isEmpty() ? 0 : pages.first();
        const int span = pages.isEmpty() ? 1 : pages.last() - start + 1;
        if (!m_o.indirectMaps && 5 + (span + 7) / 8 <= emptyRoom()) {
            m.append(char(0));
            app32(m, uint32_t(start));
            QByteArray bits((span + 7) / 8, '\0');
            for (int p : pages)
                bits[(p - start) / 8] = char(bits[(p - start) / 8] | (1 << ((p - start) % 8)));
            return m + bits;
        }
        // Here bits count from page 0 and not from the first page of the table. With 4096-byte
        // pages a map page covers 32736 pages, so page 40000 is bit 7264 of the second one.
        const int perPage = (m_ps - 4) * 8;
        m.append(char(1));
        const int last = pages.isEmpty() ? 0 : pages.last();
        QList<int> mapPages;
        for (int k = 0; k <= last / perPage; ++k) {
            const int mp = newPage(0x05, 0);
            // newPage has put a free-space figure into bytes 2 and 3, which a map page must not
            // have; its bits start at byte 4.
            std::memset(m_pages[size_t(mp)].data() + 2, 0, 6);
            mapPages.append(mp);
            app32(m, uint32_t(mp));
        }
        for (int p : pages) {
            QByteArray& mp = m_pages[size_t(mapPages[p / perPage])];
            const int bit = p % perPage;
            mp[4 + bit / 8] = char(mp[4 + bit / 8] | (1 << (bit % 8)));
        }
        return m;
    }
    // Map rows of all tables share a page until it is full; then a new one takes over.
    RowRef placeMapRow(const QByteArray& row)
    {
        int r = 0;
        if (!addRow(m_mapPage, row, &r)) {
            m_mapPage = newPage(0x01, 0);
            addRow(m_mapPage, row, &r);
        }
        return {m_mapPage, r};
    }

    void writeHeader()
    {
        QByteArray& h = m_pages[0];
        h[0] = 0;
        h[1] = 1;
        const QByteArray engine = m_o.engineName.isEmpty() ? QByteArray("Standard Jet DB") : m_o.engineName;
        // At most 15 bytes, so that the name ends in a zero and stays clear of the version byte at
        // 0x14.
        std::memcpy(h.data() + 4, engine.constData(), size_t(std::min<qsizetype>(engine.size(), 15)));
        h[0x14] = char(m_o.versionByte >= 0 ? m_o.versionByte : (m_jet3 ? 0 : 1));
        put16(h, 0x3a, 0x0409);
        put16(h, 0x3c, m_o.codePage.compare(QLatin1String("windows-1251"), Qt::CaseInsensitive) == 0 ? 1251 : 1252);
        put32(h, 0x3e, m_o.databaseKey);
        if (m_jet3) {
            // Jet 3 stores up to 20 bytes of password in the code page. A shorter one leaves zeros
            // behind it.
            QByteArray pw = encodeText(m_o.password).left(20);
            std::memcpy(h.data() + 0x42, pw.constData(), size_t(pw.size()));
        } else {
            // Jet 4 mixes the password with the whole days of the creation date, which is stored
            // in the header so that a reader can derive the same mask. 45000 gives the repeating
            // bytes c8 af 00 00. The mask is applied to all 40 bytes, so an empty password leaves
            // the mask itself in the field.
            const double created = 45000.25;
            std::memcpy(h.data() + 0x72, &created, 8);
            const int32_t maskValue = int32_t(created);
            uint8_t mask[4];
            std::memcpy(mask, &maskValue, 4);
            QByteArray pw(40, '\0');
            for (int i = 0; i < m_o.password.size() && i < 20; ++i)
                put16(pw, 2 * i, m_o.password[i].unicode());
            for (int i = 0; i < 40; ++i)
                h[0x42 + i] = char(uint8_t(pw[i]) ^ mask[i % 4]);
        }
        put16(h, 0x6e, 0x0409);
        const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
        // Must come last: the fields from 0x3a on lie inside the enciphered range, while the
        // engine name and version byte before 0x18 stay readable.
        rc4(key, 4, reinterpret_cast<uint8_t*>(h.data() + 0x18), m_jet3 ? 126 : 128);
    }

    // A reference, so the options have to outlive the writer.
    const Options& m_o;
    bool m_jet3;
    int m_ps;
    std::vector<QByteArray> m_pages;
    int m_mapPage = -1;
    int m_lval = -1;
};

// Returns an empty string on success and a message otherwise; out is written on success only.
QString runTool(const QString& program, const QStringList& args, const QString& codePage, QByteArray* out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // mdbtools takes the code page of Jet 3 text and the encoding of its output from these
    // variables, so the result does not depend on the user's settings.
    env.insert(QStringLiteral("MDB_JET3_CHARSET"), codePage.toUpper());
    env.insert(QStringLiteral("MDBICONV"), QStringLiteral("UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    *out = p.readAllStandardOutput();
    return {};
}

}  // namespace

// Days since 30 December 1899, the time of day as a fraction: 1 January 1900 at 06:00 is 2.25. The
// value is rebuilt from its date and clock time, so the time zone it carries plays no part.
double oleDate(const QDateTime& t)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime local(t.date(), t.time());
    return double(epoch.msecsTo(local)) / 86400000.0;
}

QByteArray writeJet(const QList<Table>& tables, const Options& options)
{
    return Writer(options).write(tables);
}

bool writeJetFile(const QString& path, const QList<Table>& tables, const Options& options)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // An exception from the writer passes through to the caller; false stands for file errors
    // only. The flush brings out write errors that buffering would hide.
    const QByteArray bytes = writeJet(tables, options);
    return f.write(bytes) == bytes.size() && f.flush();
}

// Returns the first difference, or an empty string when all agrees. The deleted marks are not
// consulted: each table and row in the list is expected in the output, in the order given.
QString checkWithMdbTools(const QString& path, const QList<Table>& tables, const QString& codePage)
{
    QByteArray out;
    if (QString e = runTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}, codePage, &out); !e.isEmpty())
        return e;
    QStringList names = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList expected;
    for (const Table& t : tables)
        expected.append(t.name);
    if (names != expected)
        return QStringLiteral("mdb-tables lists %1, not %2").arg(names.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    if (QString e = runTool(QStringLiteral("mdb-schema"), {path, QStringLiteral("sqlite")}, codePage, &out); !e.isEmpty())
        return e;
    const QString schema = QString::fromUtf8(out);
    for (const Table& t : tables) {
        // Looks for the name anywhere in the schema text, so it shows that the name was decoded
        // correctly and not which table it belongs to.
        for (const Column& c : t.columns)
            if (!schema.contains(c.name))
                return QStringLiteral("mdb-schema lacks the column %1.%2").arg(t.name, c.name);
        // Rows and fields split on separators no value holds; texts compared whole.
        if (QString e = runTool(QStringLiteral("mdb-export"),
                                {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("\x1f"),
                                 QStringLiteral("-R"), QStringLiteral("\x1e"), path, t.name},
                                codePage, &out);
            !e.isEmpty())
            return e;
        QStringList rows = QString::fromUtf8(out).split(QChar(0x1e));
        if (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();  // after the last row's separator
        if (rows.size() != t.rows.size())
            return QStringLiteral("mdb-export gives %1 rows of %2, not %3").arg(rows.size()).arg(t.name).arg(t.rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            // Values must not contain the characters 0x1e and 0x1f, as they would shift the
            // fields. Quotes are switched off, so texts arrive unchanged.
            const QStringList fields = rows[r].split(QChar(0x1f));
            if (fields.size() != t.columns.size())
                return QStringLiteral("mdb-export gives %1 fields in row %2 of %3").arg(fields.size()).arg(r).arg(t.name);
            for (int c = 0; c < t.columns.size(); ++c) {
                const Type type = t.columns[c].type;
                const QVariant v = c < t.rows[r].size() ? t.rows[r][c] : QVariant();
                // Stays empty for a null, which makes a null and an empty text equal in this
                // comparison.
                QString want;
                if (v.isValid() && !v.isNull()) {
                    // Only texts, integers and Numeric are compared. Numeric is formatted with the
                    // column's scale, so 1.5 at scale 2 is expected as 1.50; values of other types
                    // are passed over.
                    if (type == Type::Text || type == Type::Memo)
                        want = v.toString();
                    else if (type == Type::Long || type == Type::Integer || type == Type::Byte)
                        want = QString::number(v.toLongLong());
                    else if (type == Type::Numeric)
                        want = QString::number(v.toDouble(), 'f', t.columns[c].scale);
                    else
                        continue;
                } else if (type == Type::Bool) {
                    // A null Bool is stored as false, so its field cannot be expected to be empty.
                    continue;
                }
                if (fields[c] != want)
                    return QStringLiteral("mdb-export reads %1.%2 of row %3 as \"%4\", not \"%5\"")
                        .arg(t.name, t.columns[c].name).arg(r).arg(fields[c].left(80), want.left(80));
            }
        }
    }
    return {};
}

}  // namespace vx::testjet
