#include "platform/files/legacy_text_file.h"

#include "platform/files/atomic_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace vx::files {

namespace {

// Windows-1251 from 0x80 on (0x98 is unassigned). Qt knows the code page
// only where it was built with ICU, so the one the files default to is ours.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Characters above 0x7F -> their byte; ASCII maps to itself in every code
// page these files use.
using HighMap = QHash<char16_t, char>;

std::optional<HighMap> highMap(const QString& codePage)
{
    HighMap map;
    const QString name = codePage.trimmed().toLower();
    if (name == QLatin1String("windows-1251") || name == QLatin1String("cp1251")) {
        for (int i = 0; i < 128; ++i)
            if (kCp1251High[i] != 0xFFFD)
                map.insert(kCp1251High[i], static_cast<char>(0x80 + i));
        return map;
    }
    QStringDecoder decoder(name.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        QStringDecoder one(name.toLatin1().constData());
        const QString c = one(QByteArrayView(&byte, 1));
        if (c.size() == 1 && c.at(0).unicode() != 0xFFFD && c.at(0).unicode() >= 0x80)
            map.insert(c.at(0).unicode(), byte);
    }
    return map;
}

// The bytes of text: ASCII as it is, the rest through map (none: ASCII
// alone); lacking(i) gives the byte for a character the map lacks, or
// nullopt to refuse the text. A character beyond 16 bits is one character.
template <typename Lacking>
std::optional<QByteArray> encodeWith(const HighMap* map, const QString& text, Lacking lacking)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        const auto it = map ? map->constFind(u) : HighMap::const_iterator();
        if (map && it != map->cend()) {
            out.append(it.value());
            continue;
        }
        const std::optional<char> byte = lacking(i);
        if (!byte)
            return std::nullopt;
        out.append(*byte);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return out;
}

QString describe(const QString& text, qsizetype at)
{
    const char32_t code = text.at(at).isHighSurrogate() && at + 1 < text.size()
                              ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                              : text.at(at).unicode();
    const QString shown = text.mid(at, QChar::requiresSurrogates(code) ? 2 : 1);
    return QStringLiteral("\"%1\" (U+%2)").arg(shown, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

}  // namespace

QString decodeLegacyText(const QByteArray& bytes, const QString& codePage)
{
    const QString name = codePage.trimmed().toLower();
    if (name == QLatin1String("windows-1251") || name == QLatin1String("cp1251")) {
        QString out;
        out.reserve(bytes.size());
        for (char ch : bytes) {
            const auto u = static_cast<unsigned char>(ch);
            out.append(u < 0x80 ? QChar(u) : QChar(kCp1251High[u - 0x80]));
        }
        return out;
    }
    QStringDecoder decoder(codePage.trimmed().toUtf8().constData());
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encodeLegacyText(const QString& text, const QString& codePage, QString* error,
                                           const QString& context)
{
    const std::optional<HighMap> map = highMap(codePage);
    if (!map) {
        if (error)
            *error = QStringLiteral("the code page %1 is not known").arg(codePage);
        return std::nullopt;
    }
    return encodeWith(&*map, text, [&](qsizetype i) -> std::optional<char> {
        if (error)
            *error = QStringLiteral("the character %1 of \"%2\" is not in the code page %3")
                         .arg(describe(text, i), context.isEmpty() ? text : context, codePage);
        return std::nullopt;
    });
}

QByteArray legacyCharCodes(const QString& text, const QString& codePage)
{
    const std::optional<HighMap> map = highMap(codePage);
    return *encodeWith(map ? &*map : nullptr, text, [](qsizetype) -> std::optional<char> { return '?'; });
}

bool writeLegacyTextFile(const QString& path, const QStringList& lines, const QString& codePage, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    // The longest name a file system takes; the atomic write's temporary
    // name is shortened to fit, the final one must fit as it is.
    constexpr qsizetype kNameMax = 255;
    if (QFile::encodeName(info.fileName()).size() > kNameMax)
        return fail(QStringLiteral("the file name %1 is longer than the file system takes").arg(info.fileName()));
    if (!info.absoluteDir().exists())
        return fail(QStringLiteral("the folder %1 does not exist").arg(info.absolutePath()));

    QByteArray bytes;
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            return fail(QStringLiteral("the line \"%1\" holds a line break of its own").arg(line));
        QString why;
        const std::optional<QByteArray> encoded = encodeLegacyText(line, codePage, &why, line);
        if (!encoded)
            return fail(why);
        bytes += *encoded;
        bytes += "\r\n";
    }
    QString why;
    if (!writeFileAtomically(path, bytes, &why))
        return fail(QStringLiteral("%1 could not be written: %2").arg(path, why));
    return true;
}

}  // namespace vx::files
