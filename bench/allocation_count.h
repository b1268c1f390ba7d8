// Every allocation through operator new in the benchmark program is counted, so that a
// benchmark can show that its loop allocates nothing.
#pragma once

namespace bench {

long Allocations();

}  // namespace bench
