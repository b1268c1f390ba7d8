/*
 * Runs net::HttpClient against a real server on the loopback address and checks the bytes it
 * sends, the status it returns and what it stores in memory or in a file. A network test scripts a
 * reply, fetches the server's URL and compares the outcome with Body(), the file, the trace lines
 * or FailureNote(). Status 0 stands for a fetch that failed, whatever the reason. The server works
 * on its own thread, so tests call WaitIdle before they ask which side closed first. Two tables
 * check URL splitting and number reading without a network.
 */
#include "net/core/http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "current_folder.h"
#include "loopback_server.h"
#include "test_sockets.h"

namespace {

using testsupport::Always;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::TestSockets;

// Carries no Content-Length, so the client can tell the end of the body only by the server closing
// the connection.
std::string Ok(const std::string& body) { return "HTTP/1.0 200 OK\r\n\r\n" + body; }

// Builds the exact bytes expected on the wire, so header order and even the blank at the end of
// the User-Agent line count. An empty `since` leaves out the whole If-Modified-Since line. `host`
// goes in as written in the URL, port included.
std::string Request(const std::string& path, const std::string& host, const std::string& since = "") {
  std::string r = "GET " + path + " HTTP/1.0\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nUser-Agent: Mozilla/4.0 \r\n";
  if (!since.empty()) r += "If-Modified-Since: " + since + "\r\n";
  return r + "Connection: close\r\nHost: " + host + "\r\n\r\n";
}

// `host` keeps the port text as written, while `name` drops it. Without a usable port, `port`
// falls back to 443 for https and 80 otherwise; port 0, 65536 (one above the highest port), an
// empty port and "80a" also make the URL invalid. Blanks and control characters in the path become
// percent codes, so "/a b" turns into "/a%20b", but a blank in the host is an error. The scheme
// keeps its case.
TEST(SplitHttpUrl, SplitsTable) {
  struct Row {
    std::string url, scheme, host, name, port, path;
    bool valid;
  };
  const Row rows[] = {
      {"http://news.example/feed.xml", "http", "news.example", "news.example", "80", "/feed.xml", true},
      {"http://news.example", "http", "news.example", "news.example", "80", "", true},
      {"news.example/a/b", "", "news.example", "news.example", "80", "/a/b", true},
      {"http://host:8080/x", "http", "host:8080", "host", "8080", "/x", true},
      {"https://host/x", "https", "host", "host", "443", "/x", true},
      {"HTTPS://host:8443", "HTTPS", "host:8443", "host", "8443", "", true},
      {"ftp://host/x", "ftp", "host", "host", "80", "/x", false},
      {"http://host:/x", "http", "host:", "host", "80", "/x", false},
      {"http://host:0/x", "http", "host:0", "host", "80", "/x", false},
      {"http://host:65536/x", "http", "host:65536", "host", "80", "/x", false},
      {"http://host:80a/x", "http", "host:80a", "host", "80", "/x", false},
      {"http://x:99999999999999999999/", "http", "x:99999999999999999999", "x", "80", "/", false},
      {"http://a b/x", "http", "a b", "a b", "80", "/x", false},
      {"http://h/a b/c d", "http", "h", "h", "80", "/a%20b/c%20d", true},
      {"http://h/a\r\nX: y\t", "http", "h", "h", "80", "/a%0D%0AX:%20y%09", true},
      {"http://h/ä?q=1#f", "http", "h", "h", "80", "/ä?q=1#f", true},
  };
  for (const Row& r : rows) {
    const net::HttpUrl parts = net::SplitHttpUrl(r.url);
    EXPECT_EQ(parts.scheme, r.scheme) << r.url;
    EXPECT_EQ(parts.host, r.host) << r.url;
    EXPECT_EQ(parts.name, r.name) << r.url;
    EXPECT_EQ(parts.port, r.port) << r.url;
    EXPECT_EQ(parts.path, r.path) << r.url;
    EXPECT_EQ(parts.valid, r.valid) << r.url;
  }
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "12ab"
// gives 12. A sign counts as no digit. 2147483647 is the largest 32-bit int; one more gives 0 and
// is not cut down to the maximum.
TEST(LeadingNumber, ReadsOnlyWhatFits) {
  struct Row {
    std::string text;
    int value;
  };
  const Row rows[] = {{" 10", 10},   {"10 ", 10},         {"12ab", 12},         {"-5", 0},
                      {"abc", 0},    {"", 0},             {"2147483647", 2147483647}, {"2147483648", 0},
                      {"99999999999999999999", 0}, {"+7", 0}};
  for (const Row& r : rows) EXPECT_EQ(net::LeadingNumber(r.text), r.value) << r.text;
}

// One server takes the requests of all rows, so its list grows by one entry per row and the newest
// entry belongs to the current row.
TEST(HttpClient, SendsTheRequestByteForByte) {
  LoopbackServer server(Always({Ok("ja")}));
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  struct Row {
    const char* what;
    std::string url, since, expected;
  };
  const Row rows[] = {
      {"host without a path", "http://" + host, "", Request("", host)},
      {"space in the path", "http://" + host + "/neue news.xml", "", Request("/neue%20news.xml", host)},
      {"no scheme", host + "/x/y", "", Request("/x/y", host)},
      {"conditional", "http://" + host + "/f", "Sun, 06 Nov 1994 08:49:37 GMT",
       Request("/f", host, "Sun, 06 Nov 1994 08:49:37 GMT")},
      {"a date of 9 characters is not sent", "http://" + host + "/f", "123456789", Request("/f", host)},
      {"line breaks in the path cannot add a line", "http://" + host + "/a\r\nX: y", "",
       Request("/a%0D%0AX:%20y", host)},
  };
  std::size_t count = 0;
  for (const Row& r : rows) {
    net::HttpClient client(TestSockets());
    // Set for every row, also when empty. The 29-character date is sent, whereas the 9-character
    // text is dropped and the request looks like an unconditional one.
    client.SetIfModifiedSince(r.since);
    EXPECT_EQ(client.Fetch(r.url, "", 0, "wb"), 200) << r.what;
    EXPECT_EQ(client.Body(), "ja") << r.what;
    // The server records a request before it answers, so the entry is there once Fetch has
    // returned 200. The assertion also rules out a second connection per fetch and guards back()
    // against an empty list.
    ASSERT_EQ(server.Requests().size(), ++count);
    EXPECT_EQ(server.Requests().back(), r.expected) << r.what;
  }
}

// The server closes right after the bytes, so a body without a length ends properly here, and one
// that was promised longer ends too early.
Reply Plain(const std::string& bytes) { return Reply{bytes, true, false, 0}; }
// The server keeps the connection open after the bytes, so the client has to find the end of the
// reply from its content and hang up by itself.
Reply Held(const std::string& bytes) { return Reply{bytes, true, true, 0}; }
// Splits the reply over many sends with a short pause between them, so that line ends and the
// empty line can fall between two reads.
Reply InPieces(const std::string& bytes, std::size_t piece) { return Reply{bytes, true, false, piece}; }

// One scripted reply with the way to fetch it and the expected outcome.
struct ResponseCase {
  const char* what;
  Reply reply;
  // 0 sets no limit.
  int bodyLimit;
  bool toFile;
  // "wb" stores the bytes as they come. "w" writes CR LF for every line feed, even one that
  // already follows a CR, so "\r\n" is stored as "\r\r\n".
  const char* mode;
  int status;
  // The content of the file if toFile is set, otherwise Body(). It is a std::string because one
  // row expects a zero byte inside it.
  std::string stored;
};

TEST(HttpClient, ReadsResponsesTable) {
  const std::string forty(40, 'x');
  // The length is given because the constructor would otherwise stop at the zero byte and keep
  // only "ab".
  const std::string zeros("ab\0cd", 5);
  // Exactly 8192 bytes up to and including the empty line: 17 for the status line, 8 for "X-Fill:
  // " and 4 for the two line ends make 29, and the filler supplies the rest. The row for 8193
  // bytes puts one more letter into the header name.
  const std::string fitting = "HTTP/1.0 200 OK\r\nX-Fill: " + std::string(8192 - 29, 'f') + "\r\n\r\n";
  // A Content-Length cuts the body at that size; one that is negative or no number is ignored and
  // the body runs until the close. If the connection closes before the promised size, the status
  // is 0 but the file keeps what arrived. Lengths that contradict each other fail before anything
  // is stored, while equal repeats are accepted. Chunked coding overrides the length, and only its
  // last chunk of size 0 makes the body complete. The 404 row stores nothing although the server
  // sent a body.
  const ResponseCase cases[] = {
      {"plain", Plain(Ok("Hallo")), 0, false, "wb", 200, "Hallo"},
      {"Content-Length 10 with 40 bytes", Plain("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + forty), 0, true, "wb",
       200, std::string(10, 'x')},
      {"Content-Length in lower case", Plain("HTTP/1.1 200 OK\r\ncontent-length:3\r\n\r\nabcdef"), 0, false, "wb", 200,
       "abc"},
      {"negative Content-Length", Plain("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\nabcdef"), 0, true, "wb", 200,
       "abcdef"},
      {"Content-Length not a number", Plain("HTTP/1.0 200 OK\r\nContent-Length: zehn\r\n\r\nabcdef"), 0, true, "wb", 200,
       "abcdef"},
      {"absurd Content-Length, closed early", Plain("HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\nabcdef"), 0,
       true, "wb", 0, "abcdef"},
      {"Content-Length beyond the limit, closed early",
       Plain("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\nabcdef"), 25000, true, "wb", 0, "abcdef"},
      {"absurd Content-Length beyond the limit, closed early",
       Plain("HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\nabcdef"), 25000, true, "wb", 0, "abcdef"},
      {"another header ending in Content-Length", Plain("HTTP/1.0 200 OK\r\nX-Content-Length: 2\r\n\r\nabcdef"), 0,
       true, "wb", 200, "abcdef"},
      {"Content-Length reached while the server keeps the connection",
       Reply{"HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n" + forty, true, true, 8}, 0, true, "wb", 200, forty},
      {"connection closed before Content-Length", Plain("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabcdef"), 0,
       true, "wb", 0, "abcdef"},
      {"no reason phrase", Plain("HTTP/1.0 200\r\n\r\nabc"), 0, true, "wb", 200, "abc"},
      {"line feeds only", Held("HTTP/1.1 200 OK\nServer: x\nContent-Length: 3\n\nabcdef"), 0, true, "wb", 200, "abc"},
      {"header ended by LF CR LF", Plain("HTTP/1.1 200 OK\r\nServer: x\n\r\nabc"), 0, false, "wb", 200, "abc"},
      {"two Content-Length that differ",
       Held("HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nabcde"), 0, true, "wb", 0, ""},
      {"a Content-Length list that differs", Held("HTTP/1.0 200 OK\r\nContent-Length: 3, 5\r\n\r\nabcde"), 0, true,
       "wb", 0, ""},
      {"the same Content-Length twice and as a list",
       Held("HTTP/1.0 200 OK\r\nContent-Length: 3\r\ncontent-length: 3, 3\r\n\r\nabcde"), 0, true, "wb", 200, "abc"},
      {"Content-Length 0 while the server keeps the connection", Held("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"),
       0, true, "wb", 200, ""},
      {"chunked with extensions and trailers, in pieces",
       Reply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;name=\"wert\"\r\nHallo\r\n1 \r\n \r\n"
             "C\r\nSchneeflocke\r\n0\r\nX-Trailer: t\r\nX-Noch: u\r\n\r\n",
             true, true, 3},
       0, true, "wb", 200, "Hallo Schneeflocke"},
      {"chunked with line feeds only, upper-case size",
       Held("HTTP/1.1 200 OK\nTransfer-Encoding: Chunked\n\n1A\n" + std::string(26, 'q') + "\n0\n\n"), 0, false, "wb",
       200, std::string(26, 'q')},
      {"chunked wins over Content-Length",
       Held("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n"), 0,
       true, "wb", 200, "abcd"},
      {"chunked in text mode", Plain("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na\nb\r\n0\r\n\r\n"), 0,
       true, "w", 200, "a\r\nb"},
      {"chunk size that is no number", Held("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc"), 0,
       true, "wb", 0, ""},
      {"chunked body closed before its last chunk",
       Plain("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n"), 0, true, "wb", 0, "abcd"},
      {"not found", Plain("HTTP/1.0 404 Not Found\r\n\r\nfehlt"), 0, true, "wb", 404, ""},
      {"status line in lower case", Plain("http/1.0 200 OK\r\n\r\nabc"), 0, false, "wb", 200, "abc"},
      {"no empty line after the header", Plain("HTTP/1.0 200 OK\r\nServer: x\r\n"), 0, false, "wb", 0, ""},
      {"nothing at all", Plain(""), 0, false, "wb", 0, ""},
      {"header in one-byte pieces", InPieces("HTTP/1.0 200 OK\r\nServer: x\r\n\r\nabc", 1), 0, false, "wb",
       200, "abc"},
      {"header of exactly 8192 bytes", Plain(fitting + "abc"), 0, false, "wb", 200, "abc"},
      {"header of 8193 bytes", Held(fitting.substr(0, 20) + "g" + fitting.substr(20) + "abc"), 0, false,
       "wb", 0, ""},
      {"zero byte to memory ends the text", Plain(Ok(zeros)), 0, false, "wb", 200, "ab"},
      {"zero byte to a file is kept", Plain(Ok(zeros)), 0, true, "wb", 200, zeros},
      {"text mode writes CR LF", Plain(Ok("a\nb\r\nc")), 0, true, "w", 200, "a\r\nb\r\r\nc"},
      {"binary mode keeps line feeds", Plain(Ok("a\nb")), 0, true, "wb", 200, "a\nb"},
  };
  for (const ResponseCase& c : cases) {
    // Declared before the server and the client, so it is destroyed after both of them.
    testsupport::CurrentFolderScope folder;
    LoopbackServer server(Always(c.reply));
    net::HttpClient client(TestSockets());
    // Shorter than the 10 seconds the server holds a connection, so a client that overlooks the
    // end of a held reply runs into its own time-out and not into the server's close.
    client.SetTimeouts(5000, 5000);
    const std::string file = c.toFile ? "Temp/out.dat" : "";
    EXPECT_EQ(client.Fetch(server.Url("/x"), file, c.bodyLimit, c.mode), c.status) << c.what;
    EXPECT_EQ(c.toFile ? testsupport::ReadFile(file) : client.Body(), c.stored) << c.what;
    // The client object still exists here, so for a held reply this succeeds in time only if Fetch
    // itself closed the connection.
    EXPECT_TRUE(server.WaitIdle(5000)) << c.what;
    // The server adds an entry only for connections it held open, so for plain replies the list is
    // empty and nothing is checked.
    for (bool closedFirst : server.ClientClosedFirst()) EXPECT_TRUE(closedFirst) << c.what;
  }
}

// Passing the limit is no failure: the transfer stops, the status stays 200 and the file keeps
// what was read. The limit is checked after a read has been stored, so the file ends up larger
// than the limit, but by no more than kHeaderLimit bytes.
TEST(HttpClient, BodyLimitStopsAfterTheChunkThatPassesIt) {
  struct Row {
    int bodyBytes, limit;
  };
  for (const Row& r : {Row{30000, 25000}, Row{60000, 25000}, Row{150000, 50000}}) {
    testsupport::CurrentFolderScope folder;
    // The server keeps the connection open: only the limit can end the transfer.
    LoopbackServer server(Always({Ok(std::string(static_cast<std::size_t>(r.bodyBytes), 'n')), true, true}));
    net::HttpClient client(TestSockets());
    client.SetTimeouts(5000, 5000);
    EXPECT_EQ(client.Fetch(server.Url("/feed"), "Temp/feed.xml", r.limit, "wb"), 200);
    const std::size_t stored = testsupport::ReadFile("Temp/feed.xml").size();
    EXPECT_GT(stored, static_cast<std::size_t>(r.limit)) << r.bodyBytes;
    EXPECT_LE(stored, static_cast<std::size_t>(r.limit + net::kHeaderLimit)) << r.bodyBytes;
    // BodyBytes counts what was stored, including the part above the limit, and not what the
    // server offered.
    EXPECT_EQ(static_cast<std::size_t>(client.BodyBytes()), stored);
    ASSERT_TRUE(server.WaitIdle(5000));
    EXPECT_EQ(server.ClientClosedFirst(), std::vector<bool>{true});
  }
}

// The counter covers header and body together and is shared by all clients in the process, so only
// its growth during this fetch can be compared. The umlaut in the header counts with each of its
// bytes, as it does in size().
TEST(HttpClient, CountsEveryReceivedByte) {
  const std::string reply = "HTTP/1.0 200 OK\r\nServer: zähler\r\n\r\n" + std::string(20000, 'z');
  LoopbackServer server(Always({reply}));
  net::HttpClient client(TestSockets());
  const std::uint32_t before = net::TotalBytesReceived();
  ASSERT_EQ(client.Fetch(server.Url("/"), "", 0, "wb"), 200);
  EXPECT_EQ(net::TotalBytesReceived() - before, reply.size());
}

// Content-Location comes first and ends in the wanted name, so a plain text search would return
// "falsch". Names match in any case, and blanks around the value are removed.
TEST(HttpClient, GetHeaderFindsNamesAtLineStarts) {
  LoopbackServer server(Always({"HTTP/1.0 302 Found\r\nContent-Location: falsch\r\nlocation:   http://x/neu  \r\n"
                                "Leer: \r\n\r\n"}));
  net::HttpClient client(TestSockets());
  ASSERT_EQ(client.Fetch(server.Url("/"), "", 0, "wb"), 302);
  std::string value = "vorher";
  EXPECT_TRUE(client.GetHeader("Location", value));
  EXPECT_EQ(value, "http://x/neu");
  // A header that is present but empty counts as not found, and the output is cleared, so the
  // earlier value cannot pass for a result.
  EXPECT_FALSE(client.GetHeader("Leer", value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(client.GetHeader("Fehlt", value));
  // The redirect is reported as 302 and is not followed.
  EXPECT_EQ(client.Body(), "");
}

// Fetches into memory and returns the trace lines in order, failures marked with "! ". Each call
// sets a new trace before it fetches, because the trace writes into the vector of its own call.
std::vector<std::string> TracedFetch(net::HttpClient& client, const std::string& url, int* status) {
  std::vector<std::string> lines;
  client.SetTrace([&lines](const std::string& line, bool failure) { lines.push_back((failure ? "! " : "") + line); });
  *status = client.Fetch(url, "", 0, "wb");
  return lines;
}

// Compares whole lines, so the "! " mark and a line end that belongs to the text must be given
// too.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Two kinds of failure are told apart. A refused connection leaves ErrorText empty and explains
// itself in FailureNote and the trace; a host that cannot be used as an address fills ErrorText
// with the ERR1 message.
TEST(HttpClient, UnreachableHostsGiveZeroAndTheirTexts) {
  std::uint16_t closedPort = 0;
  {
    // The system picks a free port, and the end of the block closes the listener, so nothing
    // answers on that port any more and the connection is refused.
    LoopbackServer gone(Always({""}));
    closedPort = gone.Port();
  }
  const std::string refusedHost = "127.0.0.1:" + std::to_string(closedPort);
  net::HttpClient client(TestSockets());
  int status = -1;
  std::vector<std::string> lines = TracedFetch(client, "http://" + refusedHost + "/x", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(client.ErrorText(), "");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Verbinde mit Host:" + refusedHost);
  // rfind with position 0 tests for a prefix; the number that follows the address label is left
  // open.
  EXPECT_EQ(lines[1].rfind("sin.sin_port :" + std::to_string(closedPort) + ", sin.sin_addr.s_addr : ", 0), 0u);
  EXPECT_EQ(lines[2], "! Verbindungsaufbau zur Host:" + refusedHost + " fehlgeschlagen\r\n");

  EXPECT_EQ(client.FailureNote(), "Verbindung abgelehnt");

  // A port above 65535, a blank in the name and an empty host each fail before a connection is
  // tried. The client is the one from above, so its texts must be replaced by each fetch.
  for (const std::string host : {"127.0.0.1:99999", "bad host", ""}) {
    lines = TracedFetch(client, "http://" + host + "/x", &status);
    EXPECT_EQ(status, 0) << host;
    EXPECT_EQ(client.ErrorText(), "Keine Verbindung zur Host:" + host + " (ERR1)\r\n");
    EXPECT_TRUE(Contains(lines, "! " + client.ErrorText())) << host;
  }
}

// The server holds the connection open, so the fetch has to give up because of the size alone. The
// part of the header already read is not handed out.
TEST(HttpClient, OversizedHeaderIsTracedAndGivesZero) {
  LoopbackServer server(Always({"HTTP/1.0 200 OK\r\nX: " + std::string(9000, 'h') + "\r\n\r\nabc", true, true}));
  net::HttpClient client(TestSockets());
  int status = -1;
  const std::vector<std::string> lines = TracedFetch(client, server.Url("/"), &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Contains(lines, "! Maximale HTTP-Header länge \"8000\" überschriten"));
  EXPECT_EQ(client.Header(), "");
}

TEST(HttpClient, SilentServerEndsByTimeOut) {
  // With answer set to false the server takes the request and stays silent, so the second time-out
  // of 300 ms has to end the wait.
  LoopbackServer server(Always({"", false}));
  net::HttpClient client(TestSockets());
  client.SetTimeouts(2000, 300);
  int status = -1;
  const std::vector<std::string> lines = TracedFetch(client, server.Url("/still"), &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Contains(lines, "! Zeitüberschreitung"));
}

// A server that sends one byte every 40 ms never trips the silence time-out, so only the deadlines
// can stop it. The header has 40 bytes and would take about 1600 ms against a limit of 300; the
// body of 100 bytes would take about 4000 ms against 600.
TEST(HttpClient, DeadlinesEndADrippingServer) {
  const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n";
  const std::string reply = header + std::string(100, 'd');
  struct Row {
    const char* what;
    std::size_t dripFrom;
    int headerMs, totalMs;
  };
  // In each row the other deadline is a minute away, so it is clear which one ended the fetch.
  // Both report the same text.
  const Row rows[] = {{"header drips", 0, 300, 60000}, {"body drips", header.size(), 60000, 600}};
  for (const Row& r : rows) {
    testsupport::CurrentFolderScope folder;
    Reply drip{reply, true, false, 1};
    drip.pauseMs = 40;
    // For the second row the whole header goes out in one piece, and the drip starts with the
    // first body byte.
    drip.dripFrom = r.dripFrom;
    LoopbackServer server(Always(drip));
    net::HttpClient client(TestSockets());
    client.SetTimeouts(2000, 1000);  // every byte comes well within the silence time-out
    client.SetDeadlines(r.headerMs, r.totalMs);
    int status = -1;
    const std::vector<std::string> lines = TracedFetch(client, server.Url("/tropf"), &status);
    EXPECT_EQ(status, 0) << r.what;
    EXPECT_EQ(client.FailureNote(), "Zeitlimit der Anfrage überschritten") << r.what;
    EXPECT_TRUE(Contains(lines, "! Zeitlimit der Anfrage überschritten")) << r.what;
  }
}

TEST(HttpClient, SilentServerEndsByCancelFromAnotherThread) {
  LoopbackServer server(Always({"", false}));
  net::HttpClient client(TestSockets());
  // Time-outs of a minute leave the cancel as the only thing that can end the wait in time.
  client.SetTimeouts(60000, 60000);
  // Cancels only after the request has arrived, so the client is already waiting for the reply and
  // not still before its start.
  std::thread canceller([&] {
    if (server.WaitForRequests(1, 10000)) client.Cancel();
  });
  int status = -1;
  std::vector<std::string> lines = TracedFetch(client, server.Url("/still"), &status);
  canceller.join();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Contains(lines, "! Abgebrochen"));
  EXPECT_FALSE(Contains(lines, "! Zeitüberschreitung"));

  // A cancelled client starts nothing new.
  lines = TracedFetch(client, server.Url("/noch"), &status);
  EXPECT_EQ(status, 0);
  // The cancel is noticed before the line about connecting is traced, so this is the only line.
  EXPECT_EQ(lines, std::vector<std::string>{"! Abgebrochen"});
  ASSERT_TRUE(server.WaitIdle(5000));
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.ClientClosedFirst(), std::vector<bool>{true});
}

TEST(HttpClient, CancelStopsARunningBody) {
  testsupport::CurrentFolderScope folder;
  // 100 bytes promised, 5 sent, then silence.
  LoopbackServer server(Always({"HTTP/1.0 200 OK\r\n\r\nabcde", true, true}));
  // Lives outside the client, which gets only its address, and is declared first so that it
  // outlives the client.
  net::FetchCancel cancel;
  net::HttpClient client(TestSockets());
  client.SetCancel(&cancel);
  client.SetTimeouts(60000, 60000);
  std::thread canceller([&] {
    if (server.WaitForRequests(1, 10000)) cancel.Cancel();
  });
  EXPECT_EQ(client.Fetch(server.Url("/lang"), "Temp/lang.dat", 0, "wb"), 0);
  canceller.join();
  EXPECT_TRUE(cancel.Cancelled());
  // After Reset the same client can fetch again, with the same cancel object still attached.
  cancel.Reset();
  LoopbackServer again(Always({Ok("weiter")}));
  EXPECT_EQ(client.Fetch(again.Url("/"), "", 0, "wb"), 200);
}

TEST(HttpClient, HttpsGoesThroughTheTlsSocketWithItsPortAndName) {
  LoopbackServer server(Always({Ok("sicher")}));
  testsupport::TlsLessSockets sockets;
  net::HttpClient client(sockets);
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(client.Fetch("HTTPS://" + host + "/a", "", 0, "wb"), 200);
  EXPECT_EQ(client.Body(), "sicher");
  // The TLS socket gets the host name without the port, while the Host header in the request below
  // keeps it.
  EXPECT_EQ(sockets.tlsNames, std::vector<std::string>{"127.0.0.1"});
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], Request("/a", host));

  // Without TLS in the service, or from a server without it, an https address gives 0: it is
  // never fetched in plain text.
  net::HttpClient plain(TestSockets());
  plain.SetTimeouts(1000, 1000);
  EXPECT_EQ(plain.Fetch("https://" + host + "/b", "", 0, "wb"), 0);
  EXPECT_NE(plain.FailureNote(), "");
}

// The target file is created before the request goes out, so a folder that does not exist costs
// the server nothing.
TEST(HttpClient, UncreatableFileGivesZeroWithoutARequest) {
  testsupport::CurrentFolderScope folder;
  LoopbackServer server(Always({Ok("x")}));
  net::HttpClient client(TestSockets());
  EXPECT_EQ(client.Fetch(server.Url("/"), "Fehlt/x.dat", 0, "wb"), 0);
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
