// The native cases of this part of the HTTP client, run over Winsock as the program uses it.
#include "../../native/net/http_date_test.cpp"
