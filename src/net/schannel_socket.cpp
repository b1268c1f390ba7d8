#include "net/schannel_socket.h"

#define SECURITY_WIN32
#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxPending = 256 * 1024;  // handshake messages or a record, with room
constexpr int kReadPiece = 64 * 1024;            // a few TLS records in one receive

// Milliseconds left until `deadline`, 0 when it has passed.
int MsLeft(Clock::time_point deadline) {
  const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The server's certificate against the trusted roots and the name it was asked for.
int CheckCertificate(CtxtHandle& context, const std::string& hostName) {
  PCCERT_CONTEXT certificate = nullptr;
  if (::QueryContextAttributesA(&context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK ||
      certificate == nullptr)
    return kCertificateUntrusted;
  char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
  LPSTR usages[] = {serverAuth};
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof chainPara;
  chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
  chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  const BOOL built = ::CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara, 0,
                                               nullptr, &chain);
  ::CertFreeCertificateContext(certificate);
  if (!built || chain == nullptr) return kCertificateUntrusted;

  std::wstring name(hostName.size() + 1, L'\0');
  const int length = ::MultiByteToWideChar(CP_ACP, 0, hostName.c_str(), -1, &name[0], static_cast<int>(name.size()));
  name.resize(length > 0 ? static_cast<std::size_t>(length) : 1);
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.fdwChecks = 0;
  ssl.pwszServerName = &name[0];
  CERT_CHAIN_POLICY_PARA policyPara{};
  policyPara.cbSize = sizeof policyPara;
  policyPara.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS policy{};
  policy.cbSize = sizeof policy;
  const BOOL checked = ::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &policy);
  // The policy alone passes a leaf of an unknown CA sent without its chain (a partial chain):
  // any error status of the chain refuses it.
  const DWORD chainErrors = chain->TrustStatus.dwErrorStatus;
  ::CertFreeCertificateChain(chain);
  if (!checked || chainErrors != 0) return kCertificateUntrusted;
  if (policy.dwError == static_cast<DWORD>(CERT_E_CN_NO_MATCH)) return kCertificateWrongName;
  return policy.dwError == 0 ? 1 : kCertificateUntrusted;
}

class SchannelSocket final : public StreamSocket {
 public:
  SchannelSocket(std::unique_ptr<StreamSocket> inner, const std::string& hostName)
      : inner_(std::move(inner)), hostName_(hostName) {}
  ~SchannelSocket() override {
    if (haveContext_) ::DeleteSecurityContext(&context_);
    if (haveCredentials_) ::FreeCredentialsHandle(&credentials_);
  }
  SchannelSocket(const SchannelSocket&) = delete;
  SchannelSocket& operator=(const SchannelSocket&) = delete;

  int Open() override { return inner_->Open(); }
  int Resolve(const std::string& name, std::uint32_t& address) override { return inner_->Resolve(name, address); }
  void Abort() override { inner_->Abort(); }

  int Connect(std::uint32_t address, std::uint16_t port, int timeoutMs) override {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int connected = inner_->Connect(address, port, timeoutMs);
    if (connected != 1) return connected;
    const int shaken = Handshake(deadline);
    if (shaken != 1) return shaken;
    return CheckCertificate(context_, hostName_);
  }

  int Send(const char* data, int length, int timeoutMs) override {
    if (!ready_) return kReceiveFailed;
    std::vector<char> record(sizes_.cbHeader + sizes_.cbMaximumMessage + sizes_.cbTrailer);
    int sent = 0;
    while (sent < length) {
      const int piece = length - sent < static_cast<int>(sizes_.cbMaximumMessage)
                            ? length - sent
                            : static_cast<int>(sizes_.cbMaximumMessage);
      std::memcpy(record.data() + sizes_.cbHeader, data + sent, static_cast<std::size_t>(piece));
      SecBuffer buffers[4] = {
          {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
          {static_cast<ULONG>(piece), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
          {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + piece},
          {0, SECBUFFER_EMPTY, nullptr},
      };
      SecBufferDesc message{SECBUFFER_VERSION, 4, buffers};
      if (::EncryptMessage(&context_, 0, &message, 0) != SEC_E_OK) return sent > 0 ? sent : kReceiveFailed;
      const int total = static_cast<int>(buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
      const int n = inner_->Send(record.data(), total, timeoutMs);
      if (n != total) return n < 0 ? n : kReceiveFailed;
      sent += piece;
    }
    return sent;
  }

  int Receive(char* buffer, int length, int timeoutMs) override {
    if (length <= 0) return 0;
    if (!ready_) return kReceiveFailed;
    // Hands out what is decrypted, decrypting further records from what came in already, and
    // waits for the connection only when nothing at all is there.
    int given = 0;
    for (;;) {
      if (plainAt_ < plain_.size()) {
        const std::size_t n = std::min(static_cast<std::size_t>(length - given), plain_.size() - plainAt_);
        std::memcpy(buffer + given, plain_.data() + plainAt_, n);
        plainAt_ += n;
        given += static_cast<int>(n);
        if (given == length) return given;
      }
      if (closed_) return given;
      if (!pending_.empty()) {
        const int decrypted = Decrypt();
        if (decrypted < 0) return given > 0 ? given : decrypted;
        if (decrypted > 0) continue;
      }
      if (given > 0) return given;
      const int n = ReceiveRaw(timeoutMs);
      if (n <= 0) return n;
    }
  }

 private:
  // Appends what the connection gives to pending_: the count, 0 when the peer closed, or a
  // negative result.
  int ReceiveRaw(int timeoutMs) {
    if (timeoutMs <= 0) return kTimedOut;
    if (pending_.size() > kMaxPending) return kReceiveFailed;
    const std::size_t had = pending_.size();
    pending_.resize(had + kReadPiece);
    const int n = inner_->Receive(pending_.data() + had, kReadPiece, timeoutMs);
    pending_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    return n;
  }

  // Keeps the last `extra` bytes of pending_, which the last call did not use.
  void KeepExtra(ULONG extra) {
    if (extra == 0 || extra > pending_.size()) {
      pending_.clear();
      return;
    }
    std::memmove(pending_.data(), pending_.data() + pending_.size() - extra, extra);
    pending_.resize(extra);
  }

  bool SendToken(SecBuffer& token, int timeoutMs) {
    if (token.pvBuffer == nullptr) return true;
    const int size = static_cast<int>(token.cbBuffer);
    const bool ok = size == 0 || inner_->Send(static_cast<const char*>(token.pvBuffer), size, timeoutMs) == size;
    ::FreeContextBuffer(token.pvBuffer);
    token.pvBuffer = nullptr;
    return ok;
  }

  int Handshake(Clock::time_point deadline) {
    SCHANNEL_CRED settings{};
    settings.dwVersion = SCHANNEL_CRED_VERSION;
    settings.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    TimeStamp expiry;
    if (::AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A), SECPKG_CRED_OUTBOUND, nullptr, &settings,
                                    nullptr, nullptr, &credentials_, &expiry) != SEC_E_OK)
      return kTlsFailed;
    haveCredentials_ = true;
    const ULONG wanted = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                         ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM | ISC_REQ_EXTENDED_ERROR |
                         ISC_REQ_MANUAL_CRED_VALIDATION | ISC_REQ_USE_SUPPLIED_CREDS;
    SECURITY_STATUS status = SEC_I_CONTINUE_NEEDED;
    for (bool first = true;; first = false) {
      if (!first && (pending_.empty() || status == SEC_E_INCOMPLETE_MESSAGE)) {
        const int n = ReceiveRaw(MsLeft(deadline));
        if (n <= 0) return n == 0 ? kTlsFailed : n;
      }
      SecBuffer input[2] = {{static_cast<ULONG>(pending_.size()), SECBUFFER_TOKEN, pending_.data()},
                            {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc inputs{SECBUFFER_VERSION, 2, input};
      SecBuffer output[1] = {{0, SECBUFFER_TOKEN, nullptr}};
      SecBufferDesc outputs{SECBUFFER_VERSION, 1, output};
      ULONG granted = 0;
      status = ::InitializeSecurityContextA(&credentials_, first ? nullptr : &context_,
                                            const_cast<char*>(hostName_.c_str()), wanted, 0, 0,
                                            first ? nullptr : &inputs, 0, &context_, &outputs, &granted, nullptr);
      if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) haveContext_ = true;
      // Tokens go out even with a failure: they may hold the alert that tells the server why.
      if (!SendToken(output[0], MsLeft(deadline)) && status != SEC_E_OK) return kTlsFailed;
      if (status == SEC_E_INCOMPLETE_MESSAGE) continue;
      KeepExtra(input[1].BufferType == SECBUFFER_EXTRA ? input[1].cbBuffer : 0);
      if (status == SEC_E_OK) break;
      if (status != SEC_I_CONTINUE_NEEDED) return kTlsFailed;
    }
    if (::QueryContextAttributesA(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_) != SEC_E_OK ||
        sizes_.cbMaximumMessage == 0)
      return kTlsFailed;
    ready_ = true;
    return 1;
  }

  // Decrypts one record from pending_: 1 when it gave something (data or the close), 0 when
  // more bytes are needed, or kReceiveFailed.
  int Decrypt() {
    SecBuffer buffers[4] = {{static_cast<ULONG>(pending_.size()), SECBUFFER_DATA, pending_.data()},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc message{SECBUFFER_VERSION, 4, buffers};
    const SECURITY_STATUS status = ::DecryptMessage(&context_, &message, 0, nullptr);
    if (status == SEC_E_INCOMPLETE_MESSAGE) return 0;
    if (status != SEC_E_OK && status != SEC_I_CONTEXT_EXPIRED) return kReceiveFailed;
    ULONG extra = 0;
    plain_.clear();
    plainAt_ = 0;
    for (const SecBuffer& b : buffers) {
      if (b.BufferType == SECBUFFER_DATA && b.pvBuffer != nullptr) plain_.assign(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
      if (b.BufferType == SECBUFFER_EXTRA) extra = b.cbBuffer;
    }
    KeepExtra(extra);
    if (status == SEC_I_CONTEXT_EXPIRED) closed_ = true;  // the server's close_notify
    return 1;
  }

  std::unique_ptr<StreamSocket> inner_;
  const std::string hostName_;
  CredHandle credentials_{};
  bool haveCredentials_ = false;
  CtxtHandle context_{};
  bool haveContext_ = false;
  bool ready_ = false;
  bool closed_ = false;
  SecPkgContext_StreamSizes sizes_{};
  std::vector<char> pending_;  // received, not yet decrypted
  std::string plain_;          // decrypted, not yet handed out from plainAt_ on
  std::size_t plainAt_ = 0;
};

}  // namespace

std::unique_ptr<StreamSocket> MakeTlsSocket(std::unique_ptr<StreamSocket> inner, const std::string& hostName) {
  return std::make_unique<SchannelSocket>(std::move(inner), hostName);
}

}  // namespace net
