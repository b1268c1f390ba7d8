// The native table of this function family, run as the Windows build compiles it.
#include "../../native/text/marker_scanner_test.cpp"
