#pragma once
// How many times the test binary has called operator new, for tests that show a call allocates
// nothing. The count comes from tests/support/allocation_count.cpp, which replaces the global
// operator new and delete of every binary it is linked into.

namespace zrt {

long allocationCount();

}  // namespace zrt
