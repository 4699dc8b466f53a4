// Arbitrary bytes as the text of a depot document: refused with a message or read (possibly in
// part), never a crash.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "pacore/documents/export.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz_bytes(data, size);
    const DepotReadResult read = read_depot_json(bytes, QStringLiteral("folder"));
    if (read.message && read.message->number != 14 && !read.records.empty())
        __builtin_trap();
    (void)export_list(read.records);
    return 0;
}
