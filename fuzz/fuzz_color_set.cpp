// Runs arbitrary sequences of harmony edits on a ColorSet (every rule, index, synchronization
// mode, hue circle and overflow mode, with random draws taken from the input) and checks after
// each step that the five colors stay valid and share the set's overflow mode.
#include "pacore/color/color_set.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pacore/color/color.h"
#include "pacore/error.h"
#include "pacore/color/uniform.h"

#include "fuzz_input.h"

namespace {

using Reader = FuzzInput;

Reader* g_reader = nullptr;

constexpr std::array<const char*, 3> kModes{"cutoff", "return", "repeat"};

void check(const ColorSet& set)
{
    const std::string mode = set.get_overflow();
    for (int i = 0; i < ColorSet::count; ++i) {
        const Color& c = set[i];
        if (c.get_overflow() != mode)
            std::abort();
        const Hsv hsv = c.hsv();
        if (!(hsv[0] >= 0.0f && hsv[0] < 360.0f && hsv[1] >= 0.0f && hsv[1] <= 1.0f &&
              hsv[2] >= 0.0f && hsv[2] <= 1.0f))
            std::abort();
        if (c.hec() != Color::rgb2hec(c.rgb()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    g_reader = &in;
    set_uniform_source([] { return g_reader->unit(); });

    ColorSet set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0}, kModes[in.byte() % 3], in.byte() % 2);
    check(set);
    auto saved = set.backup();
    while (in.size > 0) {
        const uint8_t op = in.byte();
        const char* rule = harmony_rules[in.byte() % harmony_rules.size()].data();
        try {
            switch (op % 8) {
            case 0:
                set.create(rule);
                break;
            case 1:
            case 2:
            case 3: {
                const int idx = static_cast<int>(in.byte() % 7) - 1; // -1..5, two of them invalid
                const Color edit(
                    Triple(in.unit() * 720.0 - 180.0, in.unit() * 1.4 - 0.2, in.unit() * 1.4 - 0.2),
                    "hsv", kModes[in.byte() % 3]);
                set.modify(rule, idx, edit, op & 16);
                break;
            }
            case 4:
                set.synchronization = static_cast<int>(in.byte() % 9) - 1; // -1..7
                break;
            case 5:
                set.set_overflow(kModes[in.byte() % 3]);
                set.set_color_system(in.byte() % 2);
                break;
            case 6:
                saved = set.backup();
                break;
            case 7:
                if (op & 8)
                    set.initialize();
                else
                    set.recover(saved);
                break;
            }
        } catch (const InvalidArgument&) {
            // Invalid indices and synchronization codes are rejected; the set must stay valid.
        }
        check(set);
    }
    set_uniform_source({});
    return 0;
}
