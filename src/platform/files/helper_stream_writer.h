#pragma once
// Writes the stream a reader helper hands its program (read back by
// platform/files/helper_stream.h): numbers in the machine's byte order,
// one-byte tags, and byte runs behind a 32-bit length. A failed write is
// remembered in ok and nothing more is written. Header-only and without Qt,
// for the helpers.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace vx::files {

struct HelperStreamWriter {
    std::FILE* out;
    bool ok = true;

    void bytes(const void* p, size_t n)
    {
        if (ok && n > 0 && std::fwrite(p, 1, n, out) != n)
            ok = false;
    }
    void tag(char t) { bytes(&t, 1); }
    void u8(uint8_t v) { bytes(&v, 1); }
    void u16(uint16_t v) { bytes(&v, sizeof v); }
    void u32(uint32_t v) { bytes(&v, sizeof v); }
    void i64(int64_t v) { bytes(&v, sizeof v); }
    void f64(double v) { bytes(&v, sizeof v); }
    void text(const char* s, size_t n)
    {
        u32(uint32_t(n));
        bytes(s, n);
    }
    void text(const std::string& s) { text(s.data(), s.size()); }
    // A null text is written empty.
    void text(const char* s) { text(s, s ? std::strlen(s) : 0); }
};

}  // namespace vx::files
