/*
 * Checks how a raw response is cut into header and body and how the status is read from its first
 * line, with CR LF and bare line feeds alike.
 */
#include "net/core/http_response.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The status needs exactly three digits after an HTTP version at the very start; anything else
// gives 0.
TEST(ParseResponseHead, ReadsStatusLines) {
  struct Row {
    std::string line;
    int status;
  };
  const Row rows[] = {
      {"HTTP/1.1 200 OK\r\n\r\n", 200},  {"HTTP/1.1 200\r\n\r\n", 200},   {"HTTP/1.0 404 \r\n\r\n", 404},
      {"HTTP/1.1 200\n\n", 200},         {"http/1.0 301 Moved\r\n\r\n", 301}, {"HTTP/1.1  200 OK\r\n\r\n", 200},
      {"HTTP/1.1 2000 OK\r\n\r\n", 0},   {"HTTP/1.1 20 OK\r\n\r\n", 0},    {"HTTP/1.1 abc OK\r\n\r\n", 0},
      {"HTTP/1.1\r\n\r\n", 0},           {"ICY 200 OK\r\n\r\n", 0},        {"X HTTP/1.1 200 OK\r\n\r\n", 0},
      {"", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(net::ParseResponseHead(r.line).status, r.status) << r.line;
}

// The result is the offset of the first body byte: 15 characters plus two CR LF pairs give 19.
// Without a complete empty line it is -1.
TEST(FindHeaderEnd, FindsTheEmptyLineOfEitherLineEnd) {
  struct Row {
    std::string bytes;
    int end;
  };
  const Row rows[] = {{"HTTP/1.0 200 OK\r\n\r\nbody", 19}, {"HTTP/1.0 200 OK\n\nbody", 17},
                      {"HTTP/1.0 200 OK\n\r\nbody", 18},   {"HTTP/1.0 200 OK\r\nX: y\r\n", -1},
                      {"HTTP/1.0 200 OK\r\n\r", -1},       {"", -1}};
  for (const Row& r : rows)
    EXPECT_EQ(net::FindHeaderEnd(r.bytes.data(), static_cast<int>(r.bytes.size())), r.end) << r.bytes;
}

}  // namespace
