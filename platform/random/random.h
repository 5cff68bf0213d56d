#pragma once

#include <vector>

// The one process-wide generator behind the old Rnd.
namespace vbrandom {

// Seeds the generator from the clock; later calls do nothing.
void Randomize();
// The next value in [0, 1).
double Rnd();
// Tests: the next Rnd() calls return these values in order (each clamped into [0, 1)),
// then the generator resumes. Replaces any values still scripted.
void script(std::vector<double> values);

} // namespace vbrandom
