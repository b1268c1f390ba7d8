// The native table of this function family, run as the Windows build compiles it.
#include "../../native/text/entities_test.cpp"
