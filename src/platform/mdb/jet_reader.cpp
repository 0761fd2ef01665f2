#include "platform/mdb/jet_reader.h"
#include "vx_build_paths.h"

#include "platform/files/helper_process.h"
#include "platform/files/helper_stream.h"
#include "platform/files/legacy_text_file.h"
#include "platform/mdb/mdb_dump.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

#include <cmath>
#include <cstring>

namespace vx::mdb {

namespace {

[[noreturn]] void damaged(const QString& path, const QString& why)
{
    throw JetError(JetError::Kind::Damaged, QStringLiteral("The Jet database \"%1\" is damaged: %2").arg(path, why));
}

QDateTime fromOleDate(double days)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    if (!std::isfinite(days) || std::fabs(days) > 3000000.0)
        return QDateTime();
    // Before the epoch the fraction counts forward from the day, not back.
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const qint64 ms = qint64(whole) * 86400000 + qint64(std::llround(fraction * 86400000.0));
    return epoch.addMSecs(ms);
}

double numericValue(const QByteArray& raw, int scale)
{
    // Four 32-bit little-endian words, the most significant first.
    long double v = 0;
    for (int w = 0; w < 4; ++w) {
        quint32 word;
        std::memcpy(&word, raw.constData() + 1 + 4 * w, 4);
        v = v * 4294967296.0L + word;
    }
    v /= std::pow(10.0L, scale);
    return double((uchar(raw[0]) & 0x80) ? -v : v);
}

}  // namespace

QString decodeJet4Text(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    QString s;
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        bool compressed = true;
        s.reserve(n);
        for (qsizetype i = 2; i < n;) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                s += QChar(p[i++]);
            } else if (i + 1 < n) {
                s += QChar(char16_t(p[i] | p[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
        return s;
    }
    s.reserve(n / 2);
    for (qsizetype i = 0; i + 1 < n; i += 2)
        s += QChar(char16_t(p[i] | p[i + 1] << 8));
    return s;
}

QString mdbReaderProgram()
{
    return files::helperProgram("VEXLAN_MDB_READER", QStringLiteral("vexlan_mdb_reader"),
                                QStringLiteral(VX_MDB_READER_BUILD_PATH));
}

QByteArray runMdbReader(const QString& path, const JetReaderOptions& options)
{
    if (!QFileInfo(path).isFile())
        throw JetError(JetError::Kind::Foreign, QStringLiteral("The file \"%1\" does not exist").arg(path));
    const QString helper = options.helper.isEmpty() ? mdbReaderProgram() : options.helper;
    const files::HelperRun run = files::runHelper(helper, path, {options.memoryMb, options.cpuSeconds, options.timeoutMs});
    if (run.outcome == files::HelperRun::Outcome::NotStarted)
        throw JetError(JetError::Kind::Damaged, QStringLiteral("The Jet reader \"%1\" cannot be started for \"%2\": %3")
                                                    .arg(helper, path, run.error));
    if (run.outcome == files::HelperRun::Outcome::TimedOut)
        damaged(path, QStringLiteral("reading it took too long and was stopped"));
    // The helper's own word is its last line; libmdb may have written before it.
    const QStringList said = QString::fromLocal8Bit(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString why = said.isEmpty() ? QString() : said.last().trimmed();
    if (run.outcome == files::HelperRun::Outcome::Crashed)
        damaged(path, QStringLiteral("its reader stopped on it"));
    switch (run.exitCode) {
    case DumpOk: return run.out;
    case DumpNotJet:
        throw JetError(JetError::Kind::Foreign, QStringLiteral("The file \"%1\" is no Jet database").arg(path));
    case DumpAccdb:
        throw JetError(JetError::Kind::Refused,
                       QStringLiteral("The file \"%1\" is an Access 2007 or later database (.accdb); only Jet files "
                                      "(.mdb) of the system are read")
                           .arg(path));
    case DumpEncrypted:
        throw JetError(JetError::Kind::Refused,
                       QStringLiteral("The Jet database \"%1\" is encrypted; encrypted databases are not read").arg(path));
    case DumpPassword:
        throw JetError(JetError::Kind::Refused,
                       QStringLiteral("The Jet database \"%1\" is protected by a password; protected databases are "
                                      "not read")
                           .arg(path));
    case DumpDamaged: damaged(path, why);
    case DumpNoMemory: damaged(path, QStringLiteral("its reader needed more memory than it may have"));
    case DumpTooLarge: damaged(path, why);
    default:
        damaged(path, QStringLiteral("its reader failed (exit code %1) %2").arg(run.exitCode).arg(why).trimmed());
    }
}

int parseMdbStream(const QByteArray& stream, const QString& path, const QString& codePage, JetVisitor& visitor)
{
    files::HelperStream in(stream, [&path] { damaged(path, QStringLiteral("its reader gave no readable result")); });
    const qsizetype magic = qsizetype(sizeof kStreamMagic - 1);
    if (stream.size() < magic || std::memcmp(stream.constData(), kStreamMagic, size_t(magic)) != 0)
        in.fail();
    in.raw(magic);
    if (in.tag() != 'F')
        in.fail();
    const int format = in.number<quint8>();
    in.number<quint16>();
    if (format != 3 && format != 4)
        in.fail();
    const bool jet3 = format == 3;
    auto text = [&](const QByteArray& b) {
        return jet3 ? vx::files::decodeLegacyText(b, codePage) : decodeJet4Text(b);
    };
    auto name = [&](const QByteArray& b) {
        return jet3 ? vx::files::decodeLegacyText(b, codePage) : QString::fromUtf8(b);
    };
    JetTable table;
    bool haveTable = false;
    bool wanted = true;
    for (;;) {
        const char t = in.tag();
        if (t == 'E')
            break;
        if (t == 'T') {
            table = JetTable();
            table.name = name(in.bytes());
            const int columns = in.number<quint16>();
            for (int i = 0; i < columns; ++i) {
                if (in.tag() != 'C')
                    in.fail();
                JetColumn c;
                const int type = in.number<quint8>();
                static const QList<int> known{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                              0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0f, 0x10};
                if (!known.contains(type))
                    in.fail();
                c.type = JetType(type);
                c.autoNumber = in.number<quint8>() & 1;
                c.size = in.number<quint16>();
                c.scale = in.number<quint8>();
                c.precision = in.number<quint8>();
                c.name = name(in.bytes());
                if (c.type == JetType::Text && !jet3)
                    c.size /= 2;
                table.columns.append(c);
            }
            haveTable = true;
            visitor.table(table);
            wanted = visitor.wantsRows(table);
            continue;
        }
        if (t != 'R' || !haveTable)
            in.fail();
        if (!wanted) {
            for (qsizetype i = 0; i < table.columns.size(); ++i) {
                switch (in.tag()) {
                case '0': break;
                case 'Y': in.skip(1); break;
                case 'I':
                case 'M':
                case 'F':
                case 'D': in.skip(8); break;
                case 'N': in.skip(17); break;
                case 'S':
                case 'B': in.skip(in.number<quint32>()); break;
                default: in.fail();
                }
            }
            continue;
        }
        QVariantList values;
        values.reserve(table.columns.size());
        for (const JetColumn& c : table.columns) {
            const char v = in.tag();
            switch (v) {
            case '0': values.append(QVariant()); break;
            case 'Y': values.append(in.number<quint8>() ? -1 : 0); break;
            case 'I': values.append(qint64(in.number<qint64>())); break;
            case 'M': values.append(double(in.number<qint64>()) / 10000.0); break;
            case 'F': values.append(in.number<double>()); break;
            case 'D': {
                const QDateTime d = fromOleDate(in.number<double>());
                if (!d.isValid())
                    damaged(path, QStringLiteral("a date of the table %1 is out of range").arg(table.name));
                values.append(d);
                break;
            }
            case 'N': values.append(numericValue(in.raw(17), c.scale)); break;
            case 'S': values.append(text(in.bytes())); break;
            case 'B': {
                const QByteArray b = in.bytes();
                if (c.type != JetType::Guid) {
                    values.append(b);
                } else if (b.size() == 16) {
                    // Windows keeps the first three parts little-endian.
                    const auto* u = reinterpret_cast<const uchar*>(b.constData());
                    const QUuid id(uint(u[0] | u[1] << 8 | u[2] << 16 | uint(u[3]) << 24), ushort(u[4] | u[5] << 8),
                                   ushort(u[6] | u[7] << 8), u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
                    values.append(id.toString(QUuid::WithBraces).toUpper());
                } else {
                    in.fail();
                }
                break;
            }
            default: in.fail();
            }
        }
        visitor.row(values);
    }
    if (!in.atEnd())
        in.fail();
    return format;
}

int readJet(const QString& path, JetVisitor& visitor, const JetReaderOptions& options)
{
    return parseMdbStream(runMdbReader(path, options), path, options.codePage, visitor);
}

}  // namespace vx::mdb
