// The native table of this function family, run as the Windows build compiles it.
#include "../../native/net/entities_test.cpp"
