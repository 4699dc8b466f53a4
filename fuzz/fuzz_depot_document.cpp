// Arbitrary bytes as the text of a depot document: refused with a message or read (possibly in
// part), never a crash; read in one pass exactly as through a parsed value.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "pacore/documents/export.h"
#include "pacore/json_writer.h"

#include "document_compare.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz_bytes(data, size);
    const double clock = clock_seconds();
    const DepotReadResult read = read_depot_json(bytes, QStringLiteral("folder"));
    const DepotReadResult full = read_depot_json_value(bytes, QStringLiteral("folder"));
    if (message_fingerprint(read.message) != message_fingerprint(full.message) ||
        record_fingerprint(read.records, clock) != record_fingerprint(full.records, clock))
        __builtin_trap();
    if (read.message && read.message->number != 14 && !read.records.empty())
        __builtin_trap();
    // What was read is written again, the same text with or without a JSON value in between.
    if (document_text(QStringLiteral("depot"), read.records, {}) !=
        write_json(document_json(QStringLiteral("depot"), read.records, {}), 4))
        __builtin_trap();
    return 0;
}
