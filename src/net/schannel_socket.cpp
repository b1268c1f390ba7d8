#include "net/schannel_socket.h"

#define SECURITY_WIN32
#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <vector>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// Received bytes are decrypted where they lie and handed out from there. Under Wine every
// receive is a round trip to the server, so one receive takes as much as has come in; what a
// record left incomplete moves to the front only when less than kMinRoom is left behind it.
constexpr std::size_t kBufferBytes = 512 * 1024;
constexpr std::size_t kMinRoom = 64 * 1024;  // more than the largest TLS record (16 KB + 2 KB)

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
      if (plainAt_ < plainEnd_) {
        const std::size_t n = std::min(static_cast<std::size_t>(length - given), plainEnd_ - plainAt_);
        std::memcpy(buffer + given, buffer_.data() + plainAt_, n);
        plainAt_ += n;
        given += static_cast<int>(n);
        if (given == length) return given;
      }
      if (closed_) return given;
      if (cipherAt_ < received_) {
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
  // Appends what the connection gives behind the received bytes: the count, 0 when the peer
  // closed, or a negative result. Only called once every decrypted byte is handed out.
  int ReceiveRaw(int timeoutMs) {
    if (timeoutMs <= 0) return kTimedOut;
    if (buffer_.empty()) buffer_.resize(kBufferBytes);
    if (cipherAt_ == received_) cipherAt_ = received_ = 0;
    if (buffer_.size() - received_ < kMinRoom) {
      // Bytes that fill the buffer without making a record are no TLS.
      if (cipherAt_ == 0) return kReceiveFailed;
      std::memmove(buffer_.data(), buffer_.data() + cipherAt_, received_ - cipherAt_);
      received_ -= cipherAt_;
      cipherAt_ = 0;
    }
    const int n = inner_->Receive(buffer_.data() + received_, static_cast<int>(buffer_.size() - received_), timeoutMs);
    if (n > 0) received_ += static_cast<std::size_t>(n);
    return n;
  }

  // The last `extra` received bytes were not used by the last call; the ones before them were.
  void KeepExtra(ULONG extra) {
    cipherAt_ = extra > 0 && extra <= received_ - cipherAt_ ? received_ - extra : received_;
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
      if (!first && (cipherAt_ == received_ || status == SEC_E_INCOMPLETE_MESSAGE)) {
        const int n = ReceiveRaw(MsLeft(deadline));
        if (n <= 0) return n == 0 ? kTlsFailed : n;
      }
      SecBuffer input[2] = {{static_cast<ULONG>(received_ - cipherAt_), SECBUFFER_TOKEN, buffer_.data() + cipherAt_},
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

  // Decrypts the next record in place: 1 when it gave something (data or the close), 0 when
  // more bytes are needed, or kReceiveFailed.
  int Decrypt() {
    char* const record = buffer_.data() + cipherAt_;
    const std::size_t size = received_ - cipherAt_;
    SecBuffer buffers[4] = {{static_cast<ULONG>(size), SECBUFFER_DATA, record},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc message{SECBUFFER_VERSION, 4, buffers};
    const SECURITY_STATUS status = ::DecryptMessage(&context_, &message, 0, nullptr);
    if (status == SEC_E_INCOMPLETE_MESSAGE) return 0;
    if (status != SEC_E_OK && status != SEC_I_CONTEXT_EXPIRED) return kReceiveFailed;
    ULONG extra = 0;
    plainAt_ = plainEnd_ = 0;
    for (const SecBuffer& b : buffers) {
      if (b.BufferType == SECBUFFER_EXTRA) extra = b.cbBuffer;
      if (b.BufferType != SECBUFFER_DATA || b.pvBuffer == nullptr) continue;
      // Schannel decrypts in place; plain text anywhere else is not handed out.
      const char* const plain = static_cast<const char*>(b.pvBuffer);
      if (plain < record || b.cbBuffer > size || plain - record > static_cast<std::ptrdiff_t>(size - b.cbBuffer))
        return kReceiveFailed;
      plainAt_ = static_cast<std::size_t>(plain - buffer_.data());
      plainEnd_ = plainAt_ + b.cbBuffer;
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
  std::vector<char> buffer_;    // kBufferBytes once the handshake begins
  std::size_t plainAt_ = 0;     // [plainAt_, plainEnd_): decrypted, not yet handed out
  std::size_t plainEnd_ = 0;
  std::size_t cipherAt_ = 0;    // [cipherAt_, received_): received, not yet decrypted
  std::size_t received_ = 0;
};

}  // namespace

std::unique_ptr<StreamSocket> MakeTlsSocket(std::unique_ptr<StreamSocket> inner, const std::string& hostName) {
  return std::make_unique<SchannelSocket>(std::move(inner), hostName);
}

}  // namespace net
