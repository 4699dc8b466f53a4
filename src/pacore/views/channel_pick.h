#pragma once

#include <string>
#include <string_view>

// The selection rules of the six channel check boxes R G B / H S V. A selection is a string of
// lower-case letters out of "rgbhsv" without repeats; it always lies within one line ("rgb" or
// "hsv") and is kept in that canonical order. All functions are pure.

// The letters in canonical order.
inline constexpr std::string_view channel_letters = "rgbhsv";

// Letters of any case, others dropped, repeats removed, in canonical order. In one-line mode,
// when both lines occur only the line of the last letter (in canonical order) stays, as checking
// its box last would leave it.
std::string norm_channels(std::string_view letters, bool oneline = true);

// The selection after the box of `letter` was checked: the selected letters of that box's line,
// plus the letter. An unknown letter leaves the selection unchanged. Without `oneline` the
// letter is simply added and both lines may be selected together.
std::string check_channel(std::string_view selection, char letter, bool oneline = true);
// The selection after the box of `letter` was unchecked.
std::string uncheck_channel(std::string_view selection, char letter);

// "prefix" followed by the upper-case letters joined by single spaces, or the prompt when nothing
// is selected.
std::string channel_label(std::string_view selection, std::string_view prompt,
                          std::string_view prefix);
