// Jet databases: the helper's stream as our side reads it, and the file
// through the helper process itself. A fault in libmdb ends only the helper;
// only JetError may come out.
#include "fuzz_support.h"
#include "platform/mdb/jet_reader.h"

namespace {

struct Ignore : vx::mdb::JetVisitor {
    void table(const vx::mdb::JetTable&) override {}
    void row(const QVariantList&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = vx::fuzz::bytes(data, size);
    Ignore ignore;
    try {
        vx::mdb::parseMdbStream(QByteArray("VXMDB1\n") + input, QStringLiteral("stream"), QStringLiteral("windows-1251"),
                                ignore);
    } catch (const vx::mdb::JetError&) {
    }
    const QString path = vx::fuzz::scratchFile(input, QStringLiteral(".mdb"));
    try {
        vx::mdb::readJet(path, ignore);
    } catch (const vx::mdb::JetError&) {
    }
    return 0;
}
