#pragma once
// The largest single allocation made through operator new since the last Reset, for tests that
// a forged header costs no memory. Defined in PeakAllocation.cpp, which replaces operator new.
#include <cstddef>

namespace picobject::test {

void ResetPeakAllocation();
std::size_t PeakAllocation();

}  // namespace picobject::test
