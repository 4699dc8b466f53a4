// Arbitrary bytes as the text of a set document: refused with a message or read, never a crash;
// read in one pass exactly as through a parsed value.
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
    DocumentSettings settings;
    settings.overflow = QStringLiteral("return");
    const double clock = clock_seconds();
    const SetReadResult read = read_set_json(bytes, settings);
    const SetReadResult full = read_set_json_value(bytes, settings);
    if (message_fingerprint(read.message) != message_fingerprint(full.message) || bool(read.record) != bool(full.record))
        __builtin_trap();
    if (read.record && record_fingerprint({*read.record}, clock) != record_fingerprint({*full.record}, clock))
        __builtin_trap();
    if (bool(read.record) == bool(read.message))
        __builtin_trap();
    if (read.record) {
        // What was read can be written again.
        if (document_text(QStringLiteral("set"), {*read.record}, settings, true) !=
            write_json(document_json(QStringLiteral("set"), {*read.record}, settings, true), 4))
            __builtin_trap();
        (void)get_export_color_list({*read.record}, true);
    }
    return 0;
}
