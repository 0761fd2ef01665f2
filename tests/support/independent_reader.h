/*
 * Runs embedded Python scripts on a file and hands their JSON back as a QJsonObject.
 * independentDump passes one of the four script constants to the interpreter that debianPython
 * picks, with the file as the script's argument, and parses what it prints. The scripts and the
 * C++ code are tied together by JSON key names alone: a key renamed in a script reads as zero or
 * empty here instead of failing. picturesWiderThanTheirCells works on the cellPictures list, which
 * the docx and odt scripts write and the two spreadsheet scripts do not.
 */
#pragma once
// Reads office files with Debian's Python libraries (openpyxl, python-docx,
// odfpy), which share no code with ours: a file only our own reader accepts
// fails. Each dump is JSON on standard output.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vx::test {

// The bare name in the fallback is looked up on PATH when the process starts, so a machine without
// any python3 shows up as a failed dump and not here.
inline QString debianPython()
{
    // The distribution's interpreter holds the packages; another python3 on
    // PATH (pyenv and the like) may not.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Prints one object per worksheet, its cells keyed by coordinate such as B3. A cell with neither
// value nor comment is left out even when it is formatted, so bold can be checked just where there
// is content. Numbers, strings and booleans keep their JSON type and other values, dates for
// instance, become text through str. The workbook is loaded without data_only, so a formula cell
// gives its formula and not a result. Merges are sorted as text, which puts A10:B10 before A2:B2.
inline const char* kXlsxDump = R"PY(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = []
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and c.comment is None:
                continue
            d = {"bold": bool(c.font is not None and c.font.b)}
            if c.value is not None:
                d["v"] = c.value if isinstance(c.value, (int, float, str, bool)) else str(c.value)
            if c.comment is not None:
                d["comment"] = c.comment.text
            cells[c.coordinate] = d
    widths = {k: v.width for k, v in ws.column_dimensions.items() if v.width}
    heights = {str(k): v.height for k, v in ws.row_dimensions.items() if v.height}
    out.append({"name": ws.title, "cells": cells, "merges": sorted(str(r) for r in ws.merged_cells.ranges),
                "widths": widths, "heights": heights, "images": len(ws._images)})
print(json.dumps({"sheets": out}))
)PY";

// Rebuilds cell addresses by counting, since ODS stores repeats and not coordinates. Covered cells
// carry no content here but still advance the column, or the cells right of a merge would get
// wrong letters. A repeated cell is entered once per column, a repeated row once at its first
// number, while r moves on by the whole repeat. colname takes a zero-based index: 27 becomes 28,
// leaves remainder 1 (B) and quotient 1, then A, giving AB. A span of 2 columns and 3 rows at B2
// is reported as B2:C4.
inline const char* kOdsDump = R"PY(
import sys, json
from odf.opendocument import load
from odf import table, office, draw, teletype
from odf.namespaces import TEXTNS, TABLENS
doc = load(sys.argv[1])
def paras(el):
    return "\n".join(teletype.extractText(p) for p in el.childNodes if p.qname == (TEXTNS, "p"))
def colname(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s
out = []
for t in doc.spreadsheet.getElementsByType(table.Table):
    cells = {}
    merges = []
    images = 0
    r = 0
    for row in t.getElementsByType(table.TableRow):
        rr = int(row.getAttribute("numberrowsrepeated") or 1)
        c = 0
        for cell in row.childNodes:
            if cell.qname not in ((TABLENS, "table-cell"), (TABLENS, "covered-table-cell")):
                continue
            cr = int(cell.getAttribute("numbercolumnsrepeated") or 1)
            if cell.qname == (TABLENS, "table-cell"):
                vt = cell.getAttribute("valuetype")
                d = {}
                if vt == "float":
                    d["v"] = float(cell.getAttribute("value"))
                elif vt == "string":
                    d["v"] = paras(cell)
                elif vt:
                    d["v"] = paras(cell)
                for a in cell.getElementsByType(office.Annotation):
                    d["comment"] = paras(a)
                images += len(cell.getElementsByType(draw.Frame))
                sc = int(cell.getAttribute("numbercolumnsspanned") or 1)
                sr = int(cell.getAttribute("numberrowsspanned") or 1)
                if sc > 1 or sr > 1:
                    merges.append("%s%d:%s%d" % (colname(c), r + 1, colname(c + sc - 1), r + sr))
                if d:
                    for k in range(cr):
                        cells["%s%d" % (colname(c + k), r + 1)] = d
            c += cr
        r += rr
    out.append({"name": t.getAttribute("name"), "cells": cells, "merges": sorted(merges), "images": images})
print(json.dumps({"sheets": out}))
)PY";

// Word measures cells in twips, 1440 to the inch, and pictures in units of 36000 to the
// millimetre; both end up as millimetres. A cell's own margin replaces the table's for that side
// only. A cell 2880 twips wide with 108 on each side has 50.8 - 2 * 1.905 = 46.99 mm of room. A
// cell without a width counts as 0, so a picture in it is reported as too wide. The table number
// in cellPictures also counts nested tables, which the tables list does not hold, and col is the
// cell's place among the row's own cells.
inline const char* kDocxDump = R"PY(
import sys, json, docx
from docx.shared import Mm
d = docx.Document(sys.argv[1])
body = d.element.body
ns = {"w": "http://schemas.openxmlformats.org/wordprocessingml/2006/main"}
paras = [p.text for p in d.paragraphs]
tables = [[[c.text for c in row.cells] for row in t.rows] for t in d.tables]
cellStyles = sorted(set(p.style.name for t in d.tables for row in t.rows for c in row.cells for p in c.paragraphs))
breaks = len(body.xpath(".//w:br[@w:type='page']"))
pics = [[round(s.width / 36000.0, 1), round(s.height / 36000.0, 1)] for s in d.inline_shapes]
# Each picture of a table cell: its width and the room the cell leaves
# inside its margins (millimetres).
def twipsMm(v):
    return float(v) * 25.4 / 1440
cellPics = []
for ti, t in enumerate(body.xpath(".//w:tbl")):
    mar = {side: twipsMm((t.xpath("./w:tblPr/w:tblCellMar/w:%s/@w:w" % side) or [0])[0]) for side in ("left", "right")}
    for ri, tr in enumerate(t.xpath("./w:tr")):
        for ci, tc in enumerate(tr.xpath("./w:tc")):
            width = twipsMm((tc.xpath("./w:tcPr/w:tcW/@w:w") or [0])[0])
            own = {side: tc.xpath("./w:tcPr/w:tcMar/w:%s/@w:w" % side) for side in ("left", "right")}
            room = width - sum(twipsMm(own[s][0]) if own[s] else mar[s] for s in ("left", "right"))
            for ext in tc.xpath(".//wp:inline/wp:extent"):
                cellPics.append({"table": ti, "row": ri, "col": ci, "width": int(ext.get("cx")) / 36000.0,
                                 "height": int(ext.get("cy")) / 36000.0, "room": room})
sec = d.sections[0]
print(json.dumps({"paragraphs": paras, "tables": tables, "cellStyles": cellStyles, "pageBreaks": breaks,
                  "pictures": pics, "cellPictures": cellPics, "margins": [round(sec.left_margin / 36000.0, 1), round(sec.top_margin / 36000.0, 1),
                                               round(sec.right_margin / 36000.0, 1), round(sec.bottom_margin / 36000.0, 1)]}))
)PY";

// Page breaks are counted on top-level paragraphs and headings whose automatic style asks for a
// break before. mm rounds to a tenth for comparing sizes, while length stays unrounded for the
// room calculation and takes the first word of a border, so 0.5pt solid gives about 0.18 mm and
// none gives 0. Column widths are expanded by their repeat count so that widths[ci] fits the cell
// index, which covered cells advance too. Padding or border given for one side wins over the
// general attribute. With several page layouts the margins of the last one are kept.
inline const char* kOdtDump = R"PY(
import sys, json
from odf.opendocument import load
from odf import text, table, draw, teletype, style
from odf.namespaces import TEXTNS, TABLENS, STYLENS, FONS
doc = load(sys.argv[1])
body = doc.text
def mm(v):
    v = v.strip()
    for unit, f in (("mm", 1.0), ("cm", 10.0), ("in", 25.4), ("pt", 25.4 / 72)):
        if v.endswith(unit):
            return round(float(v[:-len(unit)]) * f, 1)
    return 0.0
breakStyles = set()
for s in doc.automaticstyles.getElementsByType(style.Style):
    for p in s.getElementsByType(style.ParagraphProperties):
        if p.getAttribute("breakbefore") == "page":
            breakStyles.add(s.getAttribute("name"))
paras = []
breaks = 0
for el in body.childNodes:
    if el.qname in ((TEXTNS, "p"), (TEXTNS, "h")):
        paras.append(teletype.extractText(el))
        if el.getAttribute("stylename") in breakStyles:
            breaks += 1
tables = []
cellStyles = set()
for t in body.getElementsByType(table.Table):
    rows = []
    for row in t.getElementsByType(table.TableRow):
        cells = []
        for c in row.childNodes:
            if c.qname == (TABLENS, "table-cell"):
                ps = [p for p in c.childNodes if p.qname == (TEXTNS, "p")]
                cells.append("\n".join(teletype.extractText(p) for p in ps))
                for p in ps:
                    cellStyles.add(p.getAttribute("stylename"))
        rows.append(cells)
    tables.append(rows)
pics = [[mm(f.getAttribute("width")), mm(f.getAttribute("height"))] for f in body.getElementsByType(draw.Frame)]
# Each picture of a table cell: its width and the room the cell leaves
# inside its padding and border lines (millimetres).
def length(v):
    v = (v or "").strip().split(" ")[0]
    for unit, f in (("mm", 1.0), ("cm", 10.0), ("in", 25.4), ("pt", 25.4 / 72)):
        if v.endswith(unit):
            return float(v[:-len(unit)]) * f
    return 0.0
def props(name, kind):
    for s in doc.automaticstyles.getElementsByType(style.Style):
        if s.getAttribute("name") == name:
            for p in s.getElementsByType(kind):
                return p
    return None
cellPics = []
for ti, t in enumerate(body.getElementsByType(table.Table)):
    widths = []
    for col in t.getElementsByType(table.TableColumn):
        p = props(col.getAttribute("stylename"), style.TableColumnProperties)
        widths += [length(p.getAttribute("columnwidth")) if p is not None else 0.0] * int(col.getAttribute("numbercolumnsrepeated") or 1)
    for ri, row in enumerate(t.getElementsByType(table.TableRow)):
        ci = 0
        for cell in row.childNodes:
            if cell.qname not in ((TABLENS, "table-cell"), (TABLENS, "covered-table-cell")):
                continue
            p = props(cell.getAttribute("stylename"), style.TableCellProperties)
            inside = 0.0
            if p is not None:
                for side in ("left", "right"):
                    inside += length(p.getAttribute("padding" + side) or p.getAttribute("padding"))
                    inside += length(p.getAttribute("border" + side) or p.getAttribute("border"))
            room = (widths[ci] if ci < len(widths) else 0.0) - inside
            for f in cell.getElementsByType(draw.Frame):
                cellPics.append({"table": ti, "row": ri, "col": ci, "width": length(f.getAttribute("width")),
                                 "height": length(f.getAttribute("height")), "room": room})
            ci += int(cell.getAttribute("numbercolumnsrepeated") or 1)
margins = []
for pl in doc.automaticstyles.getElementsByType(style.PageLayout):
    for p in pl.getElementsByType(style.PageLayoutProperties):
        margins = [mm(p.getAttribute("marginleft")), mm(p.getAttribute("margintop")),
                   mm(p.getAttribute("marginright")), mm(p.getAttribute("marginbottom"))]
print(json.dumps({"paragraphs": paras, "tables": tables, "cellStyles": sorted(cellStyles), "pageBreaks": breaks,
                  "pictures": pics, "cellPictures": cellPics, "margins": margins}))
)PY";

// Runs one of the dumps above on a file; an empty object (and error set)
// when the reader refuses the file.
inline QJsonObject independentDump(const char* script, const QString& file, QString* error = nullptr)
{
    // The script travels as the -c argument, so no temporary file is needed and the document is
    // sys.argv[1] inside it.
    QProcess p;
    p.start(debianPython(), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // The exit code means something only after a normal exit, hence the order of the tests. A
    // process that cannot start or runs past 60 seconds also ends here, and then standard error
    // may be empty, so callers should judge by the returned object and not by the error text
    // alone.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // json.dumps escapes non-ASCII characters by default, so the output does not depend on the
    // locale's encoding. Output that does not parse gives an empty object without touching error.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The pictures of a document dump's table cells that are wider than the
// room their cell leaves inside, each as "table t, row r, column c: width
// w mm in r mm".
inline QStringList picturesWiderThanTheirCells(const QJsonObject& dump)
{
    // An empty list means that no picture is too wide, but also that the dump has no cellPictures,
    // as after a failed run; check the dump itself first.
    QStringList wide;
    for (const QJsonValue& v : dump.value(QStringLiteral("cellPictures")).toArray()) {
        const QJsonObject p = v.toObject();
        // Both values are unrounded millimetres from the script. Table, row and column are
        // zero-based in the message, as they are in the dump.
        const double width = p.value(QStringLiteral("width")).toDouble(), room = p.value(QStringLiteral("room")).toDouble();
        // A hundredth of a millimetre for the files' own rounding.
        if (width > room + 0.01)
            wide << QStringLiteral("table %1, row %2, column %3: width %4 mm in %5 mm")
                        .arg(p.value(QStringLiteral("table")).toInt())
                        .arg(p.value(QStringLiteral("row")).toInt())
                        .arg(p.value(QStringLiteral("col")).toInt())
                        .arg(width, 0, 'f', 2)
                        .arg(room, 0, 'f', 2);
    }
    // The tolerance works one way: 50.005 mm in 50 mm passes, 50.02 mm in 50 mm is listed.
    return wide;
}

}  // namespace vx::test
