// The native cases, run as the Windows build compiles them: the file is cut to size with _chsize_s there.
#include "../../native/system/file_bytes_test.cpp"
