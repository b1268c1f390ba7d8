// The native cases, run as the Windows build compiles them.
#include "../../native/ticker/ticker_ini_test.cpp"
