// The response reading of HttpClient (header search, status and Content-Length parsing, body
// limits) over an in-memory socket that hands out the input in pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "net/core/http_client.h"

namespace {

// Stands in for a network connection: opening, connecting and sending report success at once, so a
// run's outcome depends on the response bytes and the piece size.
class MemorySocket final : public net::StreamSocket {
 public:
  MemorySocket(const std::string& bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  int Open() override { return 1; }
  int Resolve(const std::string&, std::uint32_t& address) override {
    address = 0x0100007F;
    return 1;
  }
  int Connect(std::uint32_t, std::uint16_t, int) override { return 1; }
  int Send(const char*, int length, int) override { return length; }
  int Receive(char* buffer, int length, int) override {
    if (length <= 0) std::abort();
    // The smallest of the caller's room, the piece size and what is left. `at_` never passes the
    // end, so the subtraction cannot wrap, and once all is read the result is 0, as when a peer
    // closes.
    const std::size_t n = std::min({static_cast<std::size_t>(length), piece_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<int>(n);
  }
  void Abort() override {}

 private:
  // A reference, not a copy: the text must outlive the provider and its sockets.
  const std::string& bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

class MemoryProvider final : public net::SocketProvider {
 public:
  MemoryProvider(const std::string& bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  // Each socket starts at offset 0, so a further connection would read the same response from its
  // beginning.
  std::unique_ptr<net::StreamSocket> Create() override { return std::make_unique<MemorySocket>(bytes_, piece_); }

 private:
  const std::string& bytes_;
  std::size_t piece_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // From 1 to 16321 bytes; a piece of 0 would look like the end of the connection.
  const std::size_t piece = 1 + data[0] * 64;
  // From 0 to 51000.
  const int limit = data[1] * 200;
  const std::string response(reinterpret_cast<const char*>(data + 2), size - 2);
  MemoryProvider sockets(response, piece);
  net::HttpClient client(sockets);
  const int status = client.Fetch("http://127.0.0.1/x", "", limit, "wb");
  if (status < 0 || client.Header().size() > static_cast<std::size_t>(net::kHeaderLimit)) std::abort();
  if (client.ContentLength() < 0 || client.BodyBytes() < 0) std::abort();
  // Header and body are both cut from the response, so together they cannot be longer than it.
  if (client.Body().size() + client.Header().size() > response.size()) std::abort();
  if (limit > 0 && client.BodyBytes() > limit + net::kHeaderLimit) std::abort();
  std::string value;
  client.GetHeader("Location", value);
  client.GetHeader("", value);
  return 0;
}
