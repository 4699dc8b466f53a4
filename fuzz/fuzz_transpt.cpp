// Feeds arbitrary cursors, point layouts and radii to the info-circle hit test, twice in a row so
// that the kept-circles path runs, and checks that every answer names points that exist.
#include "pacore/color/transpt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "fuzz_input.h"

namespace {

using Reader = FuzzInput;

// An empty answer passes. Otherwise main_idx must name one of the main points, assit_idx may be -1
// or index that point's helper list, and info_idx may be -1 or index the answer's own circles; any
// breach aborts, so libFuzzer keeps the input.
void check(const std::optional<OuterCircles>& r, const std::vector<std::vector<Point>>& assits)
{
    if (!r)
        return;
    if (r->main_idx < 0 || r->main_idx >= static_cast<int>(assits.size()))
        std::abort();
    if (r->assit_idx < -1 || r->assit_idx >= static_cast<int>(assits[r->main_idx].size()))
        std::abort();
    if (r->info_idx < -1 || r->info_idx >= static_cast<int>(r->circles.size()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    std::vector<Point> pts(5);
    std::vector<std::vector<Point>> assits(5);
    // Each of the five main points takes 0 to 29 helper points (byte % 30). The loop stops once
    // the input runs out, so a short input gives fewer helpers instead of a run of zero points.
    for (int i = 0; i < 5; ++i) {
        pts[i] = {in.number(), in.number()};
        const int n = in.byte() % 30;
        for (int j = 0; j < n && in.size > 0; ++j)
            assits[i].push_back({in.number(), in.number()});
    }
    const int activated = in.byte() % 5;
    const double pt_radius = in.number();
    const double assit_radius = in.number();
    const double info_radius = in.number();
    // Only bits 0 and 1 of this byte are used, for major and minor; the other six bits are
    // ignored.
    const uint8_t flags = in.byte();
    const bool major = flags & 1;
    const bool minor = flags & 2;

    std::optional<OuterCircles> last;
    // Each round passes the previous answer back in, so rounds two and three take the path that
    // keeps circles while the cursor moves.
    for (int round = 0; round < 3; ++round) {
        const Point cursor{in.number(), in.number()};
        last = get_outer_circles(cursor, activated, pts, assits, pt_radius, assit_radius,
                                 info_radius, last, major, minor);
        check(last, assits);
    }
    // These two calls are only checked for not crashing; their results are dropped.
    snap_point({in.number(), in.number()}, 0.125);
    get_link_tag({in.number(), in.number(), in.number(), in.number()});
    return 0;
}
