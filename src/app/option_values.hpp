#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>

namespace hh {

// Checks of command-line values, applied to the text before it is read, so
// that every bad value is refused with a message that names it and the
// command ends before it touches anything.

// The two of plain digits put the text back without its leading zeros, so
// that CLI11 reads "010" as ten and not as octal: add them with transform(),
// since check() hands a validator a copy.

// A seed: plain decimal digits, at most 2^64 - 1 (no sign, no wrapping).
CLI::Validator seedValue();
// A count (frames, repeats, pixels): plain decimal digits within [lowest, highest].
CLI::Validator countValue(std::uint64_t lowest, std::uint64_t highest);
// A frame time in seconds: a finite number within [1e-4, 1] (not nan, not inf).
CLI::Validator frameTimeValue();
// A finite number within [lowest, highest].
CLI::Validator amountValue(double lowest, double highest);

}  // namespace hh
