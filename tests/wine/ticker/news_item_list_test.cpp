// The native cases, run as the Windows build compiles them.
#include "../../native/ticker/news_item_list_test.cpp"
