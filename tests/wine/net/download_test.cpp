// The native cases of this part of the HTTP client, run over Winsock as the program uses it.
#include "../../native/net/download_test.cpp"
