#include "production/operations/centre_settings.h"

#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace vx::production {

namespace {

// Windows-1251 from 0x80 on (our own table: Qt knows the code page only
// when it was built with ICU).
constexpr char16_t kCentreCp1251[128] = {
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

}  // namespace

QString decodeLegacyText(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b < 0x80 ? QChar(b) : QChar(kCentreCp1251[b - 0x80]));
    }
    return out;
}

QByteArray encodeLegacyText(const QString& text)
{
    static const QHash<char16_t, char> high = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 128; ++i)
            if (kCentreCp1251[i] != 0xFFFD)
                h.insert(kCentreCp1251[i], char(0x80 + i));
        return h;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            out.append(char(ch.unicode()));
        else
            out.append(high.value(ch.unicode(), '?'));
    }
    return out;
}

QString centreSettingsPath(const QString& utilFolder)
{
    return QDir(utilFolder).filePath(QStringLiteral("DovirCentSett.txt"));
}

CentreSettings readCentreSettings(const QString& utilFolder)
{
    CentreSettings s;
    for (int i = 0; i < kCentreLines; ++i)
        s.lines.append(QString());
    QFile f(centreSettingsPath(utilFolder));
    if (!f.exists())
        return s;
    s.exists = true;
    if (!f.open(QIODevice::ReadOnly)) {
        s.error = f.errorString();
        return s;
    }
    QString text = decodeLegacyText(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The line end of the last line leaves an empty piece, no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    s.linesRead = int(std::min<qsizetype>(lines.size(), kCentreLines));
    for (int i = 0; i < s.linesRead; ++i)
        s.lines[i] = lines[i];
    return s;
}

QByteArray centreSettingsBytes(const QStringList& lines)
{
    QString text;
    for (int i = 0; i < kCentreLines; ++i)
        text += lines.value(i) + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
    return encodeLegacyText(text);
}

bool writeCentreSettings(const QString& utilFolder, const QStringList& lines, QString* error)
{
    for (int i = 0; i < kCentreLines; ++i) {
        if (lines.value(i).contains(u'\r') || lines.value(i).contains(u'\n')) {
            if (error)
                *error = QStringLiteral("line %1 holds a line end").arg(i + 1);
            return false;
        }
    }
    if (!QDir().mkpath(utilFolder)) {
        if (error)
            *error = QStringLiteral("cannot create ") + utilFolder;
        return false;
    }
    if (!files::writeFileAtomically(centreSettingsPath(utilFolder), centreSettingsBytes(lines), error))
        return false;
    lockAccessoryCache().clear();
    return true;
}

LockAccessoryCache& lockAccessoryCache()
{
    static LockAccessoryCache cache;
    return cache;
}

}  // namespace vx::production
