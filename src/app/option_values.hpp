#pragma once
#include <CLI/CLI.hpp>

namespace hh {

// Checks of command-line values, applied to the text before it is read, so
// that every bad value is refused with a message that names it and the
// command ends before it touches anything.

// A seed: plain decimal digits, at most 2^64 - 1 (no sign, no wrapping).
CLI::Validator seedValue();
// A frame time in seconds: a finite number within [1e-4, 1] (not nan, not inf).
CLI::Validator frameTimeValue();
// A finite number within [lowest, highest].
CLI::Validator amountValue(double lowest, double highest);

}  // namespace hh
