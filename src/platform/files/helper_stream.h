#pragma once
// Reads the output stream of a reader helper (platform/files/helper_main.h):
// numbers in the machine's byte order, one-byte tags, and byte runs and
// UTF-8 texts behind a 32-bit length. Whatever runs past the end calls the
// caller's failure, which must throw; each reader names its own file and
// message there.
#include <QByteArray>
#include <QString>

#include <cstring>
#include <functional>

namespace vx::files {

class HelperStream {
public:
    // fail must throw; bytes must outlive the stream.
    HelperStream(const QByteArray& bytes, std::function<void()> fail) : m_bytes(bytes), m_fail(std::move(fail)) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }

    template <typename T>
    T number()
    {
        T v;
        take(&v, sizeof v);
        return v;
    }
    char tag() { return number<char>(); }
    // A length, then that many bytes.
    QByteArray bytes() { return raw(number<quint32>()); }
    QString text() { return QString::fromUtf8(bytes()); }
    // n bytes, without a length.
    QByteArray raw(qint64 n);
    void skip(qint64 n);

    [[noreturn]] void fail() const;

private:
    void take(void* out, size_t n);

    const QByteArray& m_bytes;
    std::function<void()> m_fail;
    qsizetype m_pos = 0;
};

}  // namespace vx::files
