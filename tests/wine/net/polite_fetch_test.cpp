// The native cases of compressed bodies, entity tags and Retry-After, run over Winsock and the
// MinGW zlib as the program uses them.
#include "../../native/net/polite_fetch_test.cpp"
