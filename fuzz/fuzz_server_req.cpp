// Feeds arbitrary bytes to the service's request parser as the server reads them: the first four
// bytes as the verb, the rest cut to the verb's argument size. Nothing may throw, and an accepted
// request must keep the parser's promises (finite numbers, an index 0-4, stripped texts).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "pacore/service/server_req.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz_bytes(data, size);
    const std::optional<ServiceVerb> verb = parse_service_verb(bytes.left(service_verb_bytes));
    if (!verb)
        return 0;
    const QByteArray argument = bytes.mid(service_verb_bytes, service_argument_size(*verb));
    const std::optional<ServiceRequest> request = parse_service_request(*verb, argument);
    if (!request)
        return 0;
    if (request->verb != *verb)
        std::abort();
    for (double value : request->hsv) {
        if (!std::isfinite(value))
            std::abort();
    }
    if (request->index && (*request->index < 0 || *request->index > 4))
        std::abort();
    if (request->text != request->text.trimmed())
        std::abort();
    if (*verb == ServiceVerb::Star && request->text.isEmpty())
        std::abort();
    const QByteArray framed = service_framed_reply(request->text);
    if (framed.size() != 10 + request->text.toUtf8().size())
        std::abort();
    return 0;
}
