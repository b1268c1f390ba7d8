// The native cases, run as the Windows build compiles them.
#include "../../native/ticker/known_news_test.cpp"
