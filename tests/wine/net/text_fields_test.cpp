// The native table of this function family, run as the Windows build compiles it.
#include "../../native/net/text_fields_test.cpp"
