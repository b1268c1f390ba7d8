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

namespace {

class Https : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new testsupport::TlsWebServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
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
  EXPECT_EQ(net::DownloadToFile("Temp\\feed.xml", url, "wb", 25000, nullptr, net::OverLimit::kKeepCut, &report), 304);
  EXPECT_TRUE(report.inPlace);
  EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "<rss><item><title>Sicher verschneit</title></item></rss>\n");
}

TEST_F(Https, TwoMegabyteBody) {
  testsupport::CurrentFolderScope folder;
  EXPECT_EQ(net::DownloadToFile("Temp\\big.bin", Server().Url("good", "/big.bin"), "wb", 0), 200);
  const std::string got = testsupport::ReadFile("Temp\\big.bin");
  EXPECT_EQ(got.size(), 2097152u);
  EXPECT_TRUE(got == testsupport::ReadFile(Server().WebFolder() + "\\big.bin"));
}

TEST_F(Https, RedirectFromHttpToHttps) {
  testsupport::CurrentFolderScope folder;
  EXPECT_EQ(net::DownloadToFile("Temp\\feed.xml", Server().Url("plain", "/feed.xml"), "wb", 25000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "<rss><item><title>Sicher verschneit</title></item></rss>\n");
  const std::string log = LogText();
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
    EXPECT_EQ(net::DownloadToFile("Temp\\feed.xml", url, "wb", 25000, nullptr, net::OverLimit::kKeepCut, &report), 0)
        << r.server;
    EXPECT_EQ(report.note, r.note) << r.server;
    EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "alt") << r.server;
    EXPECT_NE(LogText().find("\t0\tTemp\\feed.xml\t" + url + "\t" + r.note + "\t\r\n"), std::string::npos)
        << r.server << ": " << LogText();
  }
}

TEST_F(Https, TrustCheckOfATickerAddress) {
  // What the ticker page does with a new address: fetch it into memory and look for the marker.
  net::HttpClient client(net::WinsockSockets());
  EXPECT_EQ(client.Fetch(Server().Url("good", "/ticker.ini"), "", 75000, "wb"), 200);
  EXPECT_NE(client.Body().find("[Glimmerfall]"), std::string::npos);
  net::HttpClient untrusted(net::WinsockSockets());
  EXPECT_EQ(untrusted.Fetch(Server().Url("selfsigned", "/ticker.ini"), "", 75000, "wb"), 0);
  EXPECT_EQ(untrusted.Body(), "");
}

// Needs no web server: a peer that takes the connection and never answers the handshake.
TEST(HttpsHandshake, CancelEndsTheFetchAtOnce) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp\\feed.xml", "alt");
  testsupport::LoopbackServer silent(testsupport::Always({"", false}));
  const std::string url = "https://localhost:" + std::to_string(silent.Port()) + "/feed.xml";
  net::FetchCancel cancel;
  std::chrono::steady_clock::time_point cancelledAt;
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancelledAt = std::chrono::steady_clock::now();
    cancel.Cancel();
  });
  const int status = net::DownloadToFile("Temp\\feed.xml", url, "wb", 25000, &cancel);
  const auto ended = std::chrono::steady_clock::now();
  canceller.join();
  EXPECT_EQ(status, 0);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt).count(), 1000);
  EXPECT_EQ(testsupport::ReadFile("Temp\\feed.xml"), "alt");
  EXPECT_NE(testsupport::ReadFile(net::kDownloadLogPath).find("\tAbgebrochen\t"), std::string::npos);
}

}  // namespace
