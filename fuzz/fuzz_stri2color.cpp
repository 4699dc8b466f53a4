#include "pacore/color/color.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Free text, as typed into a color field or read from a palette file, through the color parser
// and the hex-code extractor. Neither may fail, and what they give must be well formed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto color = Color::stri2color(text)) {
        const Hsv& hsv = color->hsv();
        const bool in_range = hsv[0] >= 0.0f && hsv[0] < 360.0f && hsv[1] >= 0.0f &&
                              hsv[1] <= 1.0f && hsv[2] >= 0.0f && hsv[2] <= 1.0f;
        // Whichever form was set, the other two follow from it.
        if (!in_range || color->hec() != Color::rgb2hec(color->rgb()) ||
            color->rgb() != Color::hsv2rgb(hsv)) {
            __builtin_trap();
        }
    }

    for (const std::string& hec : Color::findall_hec_lst(text)) {
        if (Color::fmt_hec(hec) != hec) {
            __builtin_trap();
        }
    }
    return 0;
}
