// The native cases, run as the Windows build compiles them.
#include "../../native/ticker/extract_items_test.cpp"
