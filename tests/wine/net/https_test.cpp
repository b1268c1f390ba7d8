// Downloads over TLS through Schannel against nginx on loopback, with a test CA that only this
// prefix trusts: the good server, a redirect from http, and four certificates to refuse.
#include "tls_web_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../../native/net/current_folder.h"
#include "../../native/net/loopback_server.h"
#include "net/http.h"
#include "net/schannel_socket.h"

namespace {

// One server serves the whole suite, because starting it means running a script and waiting up to
// a minute for its answer. The tests share it only through the const reference from Server(), so
// no test can change it for the next one, and each test brings its own current folder instead.
class Https : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new testsupport::TlsWebServer(); }
  // The destructor asks the script to stop and waits up to ten seconds for its folder to
  // disappear, so the suite may end a little later than its last test. The pointer is cleared
  // because it is static and outlives the object.
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so a machine that cannot start the
    // server reports skipped tests with the reason instead of failures. Without it Url() would
    // hand out port 1 for names it does not know.
    if (!server_->Ready()) GTEST_SKIP() << "no TLS web server: " << server_->Problem();
  }
  static const testsupport::TlsWebServer& Server() { return *server_; }

 private:
  static testsupport::TlsWebServer* server_;
};

testsupport::TlsWebServer* Https::server_ = nullptr;

std::string LogText() { return testsupport::ReadFile(net::kDownloadLogPath); }

TEST_F(Https, DownloadThenNotModified) {
  testsupport::CurrentFolderScope folder;
  const std::string url = Server().Url("good", "/feed.xml");
  net::DownloadReport report;
  EXPECT_EQ(net::DownloadToFile("Temp\\feed.xml", url, "wb", 25000, nullptr, net::OverLimit::kKeepCut, &report), 200);
  EXPECT_TRUE(report.inPlace);
  EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "<rss><item><title>Sicher verschneit</title></item></rss>\n");
  // The second request must run in the same folder, since the file left by the first is what makes
  // a 304 possible. Its text is compared again afterwards because a 304 brings no body: writing
  // one out regardless would leave an empty file.
  EXPECT_EQ(net::DownloadToFile("Temp\\feed.xml", url, "wb", 25000, nullptr, net::OverLimit::kKeepCut, &report), 304);
  EXPECT_TRUE(report.inPlace);
  EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "<rss><item><title>Sicher verschneit</title></item></rss>\n");
}

TEST_F(Https, TwoMegabyteBody) {
  testsupport::CurrentFolderScope folder;
  // The limit of 0 lets the whole body through, whereas the other file downloads here pass 25000
  // and would be far too small for this one.
  EXPECT_EQ(net::DownloadToFile("Temp\\big.bin", Server().Url("good", "/big.bin"), "wb", 0), 200);
  const std::string got = testsupport::ReadFile("Temp\\big.bin");
  EXPECT_EQ(got.size(), 2097152u);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two strings of 2 MB. The size
  // check above already tells a short body from a damaged one.
  EXPECT_TRUE(got == testsupport::ReadFile(Server().WebFolder() + "\\big.bin"));
}

TEST_F(Https, RedirectFromHttpToHttps) {
  testsupport::CurrentFolderScope folder;
  EXPECT_EQ(net::DownloadToFile("Temp\\feed.xml", Server().Url("plain", "/feed.xml"), "wb", 25000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "<rss><item><title>Sicher verschneit</title></item></rss>\n");
  const std::string log = LogText();
  // Each hop has its own log line with its own address: first the 301 with the http address, then
  // the 200 with the https address. Both name the same target file.
  EXPECT_NE(log.find("\t301\tTemp\\feed.xml\t" + Server().Url("plain", "/feed.xml") + "\tDownload\t"),
            std::string::npos) << log;
  EXPECT_NE(log.find("\t200\tTemp\\feed.xml\t" + Server().Url("good", "/feed.xml") + "\tDownload\t"),
            std::string::npos) << log;
}

TEST_F(Https, RefusedCertificatesKeepTheOldFile) {
  struct Row {
    const char* server;
    const char* note;
  };
  // A wrong name has a note of its own; the other three causes share one. A new row needs a server
  // of that name in the script's list of ports.
  const Row rows[] = {
      {"wrongname", "Zertifikat passt nicht zum Namen"},
      {"unknownca", "Zertifikat nicht vertrauenswürdig"},
      {"selfsigned", "Zertifikat nicht vertrauenswürdig"},
      {"expired", "Zertifikat nicht vertrauenswürdig"},
  };
  for (const Row& r : rows) {
    testsupport::CurrentFolderScope folder;
    testsupport::WriteFile("Temp\\feed.xml", "alt");
    const std::string url = Server().Url(r.server, "/feed.xml");
    net::DownloadReport report;
    // The result 0 is no HTTP status: it stands for a download that ended without a usable answer,
    // and the note in the report says why.
    EXPECT_EQ(net::DownloadToFile("Temp\\feed.xml", url, "wb", 25000, nullptr, net::OverLimit::kKeepCut, &report), 0)
        << r.server;
    EXPECT_EQ(report.note, r.note) << r.server;
    EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "alt") << r.server;
    // The note takes the place where a successful line has "Download". The tab and line end after
    // it pin the last field as empty.
    EXPECT_NE(LogText().find("\t0\tTemp\\feed.xml\t" + url + "\t" + r.note + "\t\r\n"), std::string::npos)
        << r.server << ": " << LogText();
  }
}

TEST_F(Https, TrustCheckOfATickerAddress) {
  // What the ticker page does with a new address: fetch it into memory and look for the marker.
  net::HttpClient client(net::WinsockSockets());
  EXPECT_EQ(client.Fetch(Server().Url("good", "/ticker.ini"), "", 75000, "wb"), 200);
  EXPECT_NE(client.Body().find("[Glimmerfall]"), std::string::npos);
  // A client of its own starts without the body of the first fetch, so the empty body checked
  // below cannot be confused with a leftover.
  net::HttpClient untrusted(net::WinsockSockets());
  EXPECT_EQ(untrusted.Fetch(Server().Url("selfsigned", "/ticker.ini"), "", 75000, "wb"), 0);
  EXPECT_EQ(untrusted.Body(), "");
}

// A connection to the real server whose incoming bytes are damaged or cut at one offset.
class TamperedSocket final : public net::StreamSocket {
 public:
  // The offset counts bytes as they come off the wire, below TLS, so handshake and record headers
  // count too. It is not an offset in the file.
  TamperedSocket(std::unique_ptr<net::StreamSocket> inner, std::size_t at, bool cut)
      : inner_(std::move(inner)), at_(at), cut_(cut) {}
  int Open() override { return inner_->Open(); }
  int Resolve(const std::string& name, std::uint32_t& address) override { return inner_->Resolve(name, address); }
  int Connect(std::uint32_t address, std::uint16_t port, int timeoutMs) override {
    return inner_->Connect(address, port, timeoutMs);
  }
  int Send(const char* data, int length, int timeoutMs) override { return inner_->Send(data, length, timeoutMs); }
  void Abort() override { inner_->Abort(); }
  // Passes the stream through while received_ counts what has been delivered. With a cut at 600
  // and 500 bytes delivered, a request for 4096 is shortened to 100, and the next call returns 0
  // as if the peer had closed.
  int Receive(char* buffer, int length, int timeoutMs) override {
    // Has to come before the subtraction below, which is unsigned and relies on received_ not
    // being past at_.
    if (cut_ && received_ >= at_) return 0;
    if (cut_ && static_cast<std::size_t>(length) > at_ - received_) length = static_cast<int>(at_ - received_);
    const int n = inner_->Receive(buffer, length, timeoutMs);
    // Acts only on the receive whose range holds the offset. With at_ 20000, 19000 bytes delivered
    // and 4096 arriving, the byte at index 1000 has one bit flipped; later receives start past the
    // offset and stay untouched.
    if (n > 0 && !cut_ && at_ >= received_ && at_ < received_ + static_cast<std::size_t>(n))
      buffer[at_ - received_] ^= 0x20;
    // Results of zero or below are handed on uncounted, so a failed receive does not shift the
    // offset.
    if (n > 0) received_ += static_cast<std::size_t>(n);
    return n;
  }

 private:
  std::unique_ptr<net::StreamSocket> inner_;
  std::size_t at_;
  bool cut_;
  std::size_t received_ = 0;
};

// Every TLS connection gets a new TamperedSocket, so the count starts at zero for each. The
// tampering sits beneath the TLS socket, which therefore meets the damage as a network fault would
// deliver it.
class TamperedSockets final : public net::SocketProvider {
 public:
  TamperedSockets(std::size_t at, bool cut) : at_(at), cut_(cut) {}
  std::unique_ptr<net::StreamSocket> Create() override { return net::WinsockSockets().Create(); }
  std::unique_ptr<net::StreamSocket> CreateTls(const std::string& hostName) override {
    return net::MakeTlsSocket(std::make_unique<TamperedSocket>(net::WinsockSockets().Create(), at_, cut_), hostName);
  }

 private:
  std::size_t at_;
  bool cut_;
};

TEST_F(Https, DamagedOrCutRecordsFailTheDownloadAndKeepTheOldFile) {
  struct Row {
    std::size_t at;  // offset in the stream from the server, handshake included
    bool cut;
    const char* note;
  };
  // Offsets in the server's certificate (its whole handshake is about 1.3-1.5 KB), in the first
  // records of the body and deep in it, where many receives have filled and reused the buffer.
  const Row rows[] = {
      {600, true, "TLS-Handshake fehlgeschlagen"},
      {20000, false, "Empfangsfehler"},
      {1500000, false, "Empfangsfehler"},
      {20000, true, "Verbindung vor Ende des Inhalts geschlossen"},
      {1500000, true, "Verbindung vor Ende des Inhalts geschlossen"},
  };
  // The note depends on where the stream breaks. At 600 the handshake is unfinished; later, a
  // flipped bit makes a record fail its integrity check, while a cut ends the stream before the
  // announced length.
  for (const Row& r : rows) {
    testsupport::CurrentFolderScope folder;
    testsupport::WriteFile("Temp\\big.bin", "alt");
    // A date the server's copy does not have, so that it sends the copy rather than 304.
    ASSERT_TRUE(net::SetFileTimeFromHttpDate("Temp\\big.bin", {2000, 1, 1, 0, 0, 0}));
    TamperedSockets sockets(r.at, r.cut);
    net::DownloadReport report;
    EXPECT_EQ(net::DownloadToFile(sockets, "Temp\\big.bin", Server().Url("good", "/big.bin"), "wb", 0, nullptr,
                                  net::OverLimit::kKeepCut, &report),
              0)
        << r.at << (r.cut ? " cut" : " damaged");
    EXPECT_EQ(report.note, r.note) << r.at << (r.cut ? " cut" : " damaged");
    // By offset 1500000 much of the body has already arrived, so this also shows that a partial
    // download does not reach the target file.
    EXPECT_EQ(testsupport::ReadFile("Temp\\big.bin"), "alt") << r.at << (r.cut ? " cut" : " damaged");
  }
}

// Needs no web server: a peer that takes the connection and never answers the handshake.
TEST(HttpsHandshake, CancelEndsTheFetchAtOnce) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp\\feed.xml", "alt");
  testsupport::LoopbackServer silent(testsupport::Always({"", false}));
  const std::string url = "https://localhost:" + std::to_string(silent.Port()) + "/feed.xml";
  net::FetchCancel cancel;
  // Written by the other thread and read here only after join(), which orders the two accesses
  // without a lock.
  std::chrono::steady_clock::time_point cancelledAt;
  std::thread canceller([&] {
    // Gives the fetch time to connect and wait in the handshake, so that the cancel meets a
    // blocked receive and not a fetch that has yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancelledAt = std::chrono::steady_clock::now();
    cancel.Cancel();
  });
  const int status = net::DownloadToFile("Temp\\feed.xml", url, "wb", 25000, &cancel);
  const auto ended = std::chrono::steady_clock::now();
  canceller.join();
  EXPECT_EQ(status, 0);
  // Measured from the cancel, not from the start of the fetch, so the 300 ms of sleep do not count
  // against the limit.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt).count(), 1000);
  EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "alt");
  EXPECT_NE(testsupport::ReadFile(net::kDownloadLogPath).find("\tAbgebrochen\t"), std::string::npos);
}

}  // namespace
