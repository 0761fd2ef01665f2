/*
 * Walks the sheets of an .xls workbook through FreeXL and writes them to a stdio stream as tagged
 * records. dumpXls opens the workbook, writes the magic and owns the handle; dumpOpen does the
 * walk and returns without closing, so its early returns need no clean-up of their own. A write
 * failure is kept in the writer's ok flag and turned into a result at the end.
 */
#include "platform/xls/xls_dump.h"

#include "platform/files/helper_stream_writer.h"

#include <cstdint>
#include <cstring>
#include <freexl.h>
#include <new>

namespace vx::xls {

namespace {

using Writer = files::HelperStreamWriter;

DumpResult dumpOpen(const void* h, Writer& w, std::string* what)
{
    // Running out of memory keeps its own result even in the middle of a sheet, so it is not
    // mistaken for a broken file.
    auto damaged = [&](const char* part, int rc) {
        if (what)
            *what = part;
        return rc == FREEXL_INSUFFICIENT_MEMORY ? DumpNoMemory : DumpDamaged;
    };
    unsigned int count = 0;
    if (int rc = freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count); rc != FREEXL_OK)
        return damaged("sheets", rc);
    long cells = 0;
    // The sheet index is passed as an unsigned short; the second bound stops the loop before 65536
    // would wrap round to sheet 0.
    for (unsigned int s = 0; s < count && s < 65536; ++s) {
        const char* name = nullptr;
        if (int rc = freexl_get_worksheet_name(h, (unsigned short)s, &name); rc != FREEXL_OK)
            return damaged("sheet name", rc);
        w.tag('S');
        w.text(name);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (int rc = freexl_select_active_worksheet(h, (unsigned short)s); rc != FREEXL_OK)
            return damaged("sheet size", rc);
        if (int rc = freexl_worksheet_dimensions(h, &rows, &cols); rc != FREEXL_OK)
            return damaged("sheet size", rc);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (int rc = freexl_get_cell_value(h, r, c, &v); rc != FREEXL_OK)
                    return damaged("cell", rc);
                char kind = 0;
                switch (v.type) {
                case FREEXL_CELL_INT:
                case FREEXL_CELL_DOUBLE: kind = 'N'; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: kind = 'T'; break;
                case FREEXL_CELL_DATE: kind = 'D'; break;
                case FREEXL_CELL_DATETIME: kind = 'M'; break;
                case FREEXL_CELL_TIME: kind = 'H'; break;
                default: continue;
                }
                // Counted over the whole workbook, and only for cells that give a record: cell
                // 2000000 is still written, the next one ends the dump before its tag.
                if (++cells > kMaxDumpCells) {
                    if (what)
                        *what = "too many cells";
                    return DumpTooLarge;
                }
                w.tag(kind);
                w.u32(r);
                w.u16(c);
                if (kind == 'N') {
                    w.f64(v.type == FREEXL_CELL_INT ? double(v.value.int_value) : v.value.double_value);
                } else {
                    w.text(v.value.text_value);
                }
            }
            if (!w.ok)
                break;
        }
    }
    w.tag('E');
    // Buffered bytes may fail only when they are flushed, so the verdict on the stream waits for
    // this call.
    if (std::fflush(w.out) != 0)
        w.ok = false;
    if (!w.ok) {
        if (what)
            *what = "output";
        return DumpWriteFailed;
    }
    return DumpOk;
}

}  // namespace

DumpResult dumpXls(const char* path, std::FILE* out, std::string* what)
{
    Writer w{out};
    w.bytes(kStreamMagic, sizeof kStreamMagic - 1);
    const void* h = nullptr;
    try {
        const int rc = freexl_open(path, &h);
        if (rc != FREEXL_OK) {
            // A failed open can still leave a handle behind, and dumpOpen is not reached then, so
            // it is closed here.
            if (h)
                freexl_close(h);
            if (what)
                *what = rc == FREEXL_INSUFFICIENT_MEMORY ? "memory" : "not an .xls workbook";
            return rc == FREEXL_INSUFFICIENT_MEMORY ? DumpNoMemory : DumpNotXls;
        }
        const DumpResult result = dumpOpen(h, w, what);
        freexl_close(h);
        return result;
    } catch (const std::bad_alloc&) {
        if (what)
            *what = "memory";
        return DumpNoMemory;
    }
}

}  // namespace vx::xls
