// The floor of a download over TLS under Wine: the least a Schannel client does for one file
// over https, to set DownloadToFile against. "URL RUNS OUTFILE [nocheck]" on the command line
// (URL as https://localhost:PORT/path). Each run connects, shakes hands (TLS 1.2), checks the
// server's certificate chain and name as the program must (not with "nocheck"), sends one GET,
// decrypts the records where they lie in one big buffer and writes the body to a file with
// WriteFile. Writes "milliseconds status bytes" per run to OUTFILE, followed by the milliseconds
// of its phases (TCP connect, handshake, certificate check, request and body), then a line
// "# protocol cipher strength hash exchange" of the last connection. A warm-up run comes first;
// the gates "warm" and "done" around the counted runs let the measure script sample CPU times.
#define SECURITY_WIN32
#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/measure_gate.h"

namespace {

constexpr std::size_t kBuffer = 1 << 20;

// A single send may take only part of the data, so this repeats with the rest until nothing is
// left; false means the connection failed on the way.
bool SendAll(SOCKET s, const char* data, int length) {
  while (length > 0) {
    const int n = ::send(s, data, length, 0);
    if (n <= 0) return false;
    data += n;
    length -= n;
  }
  return true;
}

// The credentials ask for manual validation, so Schannel leaves the verdict on the certificate to
// this function. It builds the chain first and then applies the SSL policy to it, which also
// compares the name with host.
bool CertificateAccepted(CtxtHandle& context, const wchar_t* host) {
  PCCERT_CONTEXT certificate = nullptr;
  if (::QueryContextAttributesA(&context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK) return false;
  char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
  LPSTR usages[] = {serverAuth};
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof chainPara;
  chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
  chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  // The store that came with the certificate holds the others the server sent, from which
  // intermediate links can be found. The chain keeps its own references, so the certificate can be
  // released right after.
  const BOOL built = ::CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara, 0,
                                               nullptr, &chain);
  ::CertFreeCertificateContext(certificate);
  if (!built) return false;
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = const_cast<wchar_t*>(host);
  CERT_CHAIN_POLICY_PARA policyPara{};
  policyPara.cbSize = sizeof policyPara;
  policyPara.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS policy{};
  policy.cbSize = sizeof policy;
  const BOOL checked = ::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &policy);
  // A true return only means that the policy could be evaluated; its verdict is in dwError. The
  // trust status adds errors of the chain itself, such as an expired certificate or an unknown
  // root.
  const bool ok = checked && chain->TrustStatus.dwErrorStatus == 0 && policy.dwError == 0;
  ::CertFreeCertificateChain(chain);
  return ok;
}

double NowMs() {
  LARGE_INTEGER frequency, now;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The defaults stand for a run that got no answer: status 0 is not 200, so WinMain counts it as a
// failure.
struct Result {
  int status = 0;
  long long bytes = 0;
  SecPkgContext_ConnectionInfo info{};
  double phases[4] = {};  // TCP connect, handshake, certificate check, request and body
};

// Makes its own socket, credentials and context for each call, always to the loopback address, and
// reads the clock between the phases. The receive buffer and its fill level pass from the
// handshake to the decryption, because application data may already lie behind the last handshake
// message.
Result Download(unsigned short port, const char* path, const char* file, bool check) {
  Result result;
  const double start = NowMs();
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = ::htons(port);
  target.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) return result;

  const double connected = NowMs();
  SCHANNEL_CRED settings{};
  settings.dwVersion = SCHANNEL_CRED_VERSION;
  settings.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
  settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  CredHandle credentials;
  TimeStamp expiry;
  ::AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A), SECPKG_CRED_OUTBOUND, nullptr, &settings,
                              nullptr, nullptr, &credentials, &expiry);
  // With ISC_REQ_ALLOCATE_MEMORY Schannel allocates the outgoing tokens itself, hence the null
  // output buffer below and the FreeContextBuffer after sending.
  const ULONG wanted = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                       ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM | ISC_REQ_MANUAL_CRED_VALIDATION;
  std::vector<char> in(kBuffer);
  std::size_t have = 0;
  CtxtHandle context;
  char host[] = "localhost";
  SECURITY_STATUS status = SEC_I_CONTINUE_NEEDED;
  // The first round has neither context nor input and yields the client's opening message. Each
  // later round feeds in what the server sent, until the status is success or an error.
  for (bool first = true; status == SEC_I_CONTINUE_NEEDED || status == SEC_E_INCOMPLETE_MESSAGE; first = false) {
    // Bytes left over from the last round are tried first; waiting in recv for data that has
    // already arrived could block for good.
    if (!first && (have == 0 || status == SEC_E_INCOMPLETE_MESSAGE)) {
      const int n = ::recv(s, in.data() + have, static_cast<int>(in.size() - have), 0);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    SecBuffer input[2] = {{static_cast<ULONG>(have), SECBUFFER_TOKEN, in.data()}, {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc inputs{SECBUFFER_VERSION, 2, input};
    SecBuffer output[1] = {{0, SECBUFFER_TOKEN, nullptr}};
    SecBufferDesc outputs{SECBUFFER_VERSION, 1, output};
    ULONG granted = 0;
    status = ::InitializeSecurityContextA(&credentials, first ? nullptr : &context, host, wanted, 0, 0,
                                          first ? nullptr : &inputs, 0, &context, &outputs, &granted, nullptr);
    if (output[0].pvBuffer != nullptr) {
      SendAll(s, static_cast<const char*>(output[0].pvBuffer), static_cast<int>(output[0].cbBuffer));
      ::FreeContextBuffer(output[0].pvBuffer);
    }
    // An incomplete message consumes nothing, so the bytes must stay where they are and the next
    // recv appends to them.
    if (status == SEC_E_INCOMPLETE_MESSAGE) continue;
    // Schannel marks unused input by turning the empty second buffer into an EXTRA one. With 3000
    // bytes held and 500 extra, the bytes from 2500 on move to the front and have becomes 500.
    const std::size_t extra = input[1].BufferType == SECBUFFER_EXTRA ? input[1].cbBuffer : 0;
    std::memmove(in.data(), in.data() + have - extra, extra);
    have = extra;
  }
  const double shaken = NowMs();
  const bool accepted = status == SEC_E_OK && (!check || CertificateAccepted(context, L"localhost"));
  const double checked = NowMs();
  result.phases[0] = connected - start;
  result.phases[1] = shaken - connected;
  result.phases[2] = checked - shaken;
  if (accepted) {
    ::QueryContextAttributesA(&context, SECPKG_ATTR_CONNECTION_INFO, &result.info);
    SecPkgContext_StreamSizes sizes{};
    ::QueryContextAttributesA(&context, SECPKG_ATTR_STREAM_SIZES, &sizes);
    const std::string request = std::string("GET ") + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    // Encryption works in place and needs room for header and trailer around the text. Their sizes
    // depend on the negotiated cipher, so they can be asked for only after the handshake.
    std::vector<char> record(sizes.cbHeader + request.size() + sizes.cbTrailer);
    std::memcpy(record.data() + sizes.cbHeader, request.data(), request.size());
    SecBuffer parts[4] = {{sizes.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
                          {static_cast<ULONG>(request.size()), SECBUFFER_DATA, record.data() + sizes.cbHeader},
                          {sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes.cbHeader + request.size()},
                          {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc message{SECBUFFER_VERSION, 4, parts};
    ::EncryptMessage(&context, 0, &message, 0);
    // The sizes are read again after encrypting, as the trailer may turn out shorter than the
    // maximum reserved for it.
    SendAll(s, record.data(), static_cast<int>(parts[0].cbBuffer + parts[1].cbBuffer + parts[2].cbBuffer));

    const HANDLE out = ::CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string head;
    bool inBody = false;
    // -1 means no length was announced; the body then runs until the connection ends.
    long long length = -1;
    std::size_t at = 0;  // where the undecrypted bytes begin in `in`
    for (bool done = false; !done;) {
      if (at == have) at = have = 0;
      SecBuffer buffers[4] = {{static_cast<ULONG>(have - at), SECBUFFER_DATA, in.data() + at},
                              {0, SECBUFFER_EMPTY, nullptr},
                              {0, SECBUFFER_EMPTY, nullptr},
                              {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc records{SECBUFFER_VERSION, 4, buffers};
      // With nothing left to decrypt, the round counts as incomplete without a call and goes
      // straight to recv.
      const SECURITY_STATUS decrypted = have > at ? ::DecryptMessage(&context, &records, 0, nullptr)
                                                  : SEC_E_INCOMPLETE_MESSAGE;
      if (decrypted == SEC_E_INCOMPLETE_MESSAGE) {
        // With have at 1020000 only 28576 bytes are free; if at is 1010000, the 10000 undecrypted
        // bytes move to the front. What they overwrite has already been written out or copied to
        // head.
        if (in.size() - have < 32768) {  // room for the next records at the front again
          std::memmove(in.data(), in.data() + at, have - at);
          have -= at;
          at = 0;
        }
        const int n = ::recv(s, in.data() + have, static_cast<int>(in.size() - have), 0);
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
        continue;
      }
      if (decrypted != SEC_E_OK) break;
      std::size_t extra = 0;
      for (const SecBuffer& b : buffers) {
        if (b.BufferType == SECBUFFER_EXTRA) extra = b.cbBuffer;
        if (b.BufferType != SECBUFFER_DATA || b.pvBuffer == nullptr) continue;
        const char* data = static_cast<const char*>(b.pvBuffer);
        std::size_t count = b.cbBuffer;
        // The header may be spread over several records, so it is collected until the blank line.
        // If that begins at 120 in 1000 collected bytes, the body starts at 124 and its first 876
        // bytes are written from head.
        if (!inBody) {
          head.append(data, count);
          const std::size_t end = head.find("\r\n\r\n");
          if (end == std::string::npos) continue;
          inBody = true;
          result.status = std::atoi(head.c_str() + head.find(' ') + 1);
          const std::size_t field = head.find("Content-Length: ");
          // 16 is the length of the field name with colon and space; the test against end keeps a
          // match in the body from counting.
          if (field != std::string::npos && field < end) length = std::atoll(head.c_str() + field + 16);
          data = head.data() + end + 4;
          count = head.size() - end - 4;
        }
        DWORD written = 0;
        ::WriteFile(out, data, static_cast<DWORD>(count), &written, nullptr);
        result.bytes += static_cast<long long>(count);
        if (length >= 0 && result.bytes >= length) done = true;
      }
      // Unused bytes lie at the end of the input: with have 5000 and 1200 extra, the next record
      // begins at 3800. Without extra, at equals have and the buffer starts afresh.
      at = have - extra;
    }
    ::CloseHandle(out);
    result.phases[3] = NowMs() - checked;
  }
  ::DeleteSecurityContext(&context);
  ::FreeCredentialsHandle(&credentials);
  ::closesocket(s);
  return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  char url[1024] = {};
  char outPath[MAX_PATH] = {};
  char option[32] = {};
  int runs = 0;
  // The widths leave room for the closing zero of each array. Three fields suffice, as the option
  // may be missing.
  if (std::sscanf(commandLine, "%1023s %d %259s %31s", url, &runs, outPath, option) < 3 || runs <= 0) return 2;
  const char* hostEnd = std::strstr(url, "localhost:");
  if (hostEnd == nullptr) return 2;
  const unsigned short port = static_cast<unsigned short>(std::atoi(hostEnd + 10));
  const char* path = std::strchr(hostEnd, '/');
  if (path == nullptr) return 2;
  const bool check = std::strcmp(option, "nocheck") != 0;
  WSADATA data;
  ::WSAStartup(MAKEWORD(2, 2), &data);
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string target = std::string(temp) + "glimmerfall_tls_floor.bin";
  std::FILE* out = std::fopen(outPath, "w");
  if (out == nullptr) return 3;
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  int failures = 0;
  Result last;
  // Run 0 is the warm-up: 5 runs make 6 downloads and 5 result lines. A failed warm-up still
  // counts towards the exit code.
  for (int i = 0; i <= runs; ++i) {
    if (i == 1) testsupport::MeasureGate(outPath, "warm");
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    last = Download(port, path, target.c_str(), check);
    ::QueryPerformanceCounter(&end);
    if (last.status != 200) ++failures;
    if (i > 0)
      std::fprintf(out, "%.3f %d %lld %.3f %.3f %.3f %.3f\n",
                   1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart, last.status,
                   last.bytes, last.phases[0], last.phases[1], last.phases[2], last.phases[3]);
  }
  testsupport::MeasureGate(outPath, "done");
  std::fprintf(out, "# protocol 0x%lx cipher 0x%x strength %lu hash 0x%x exchange 0x%x\n",
               static_cast<unsigned long>(last.info.dwProtocol), last.info.aiCipher,
               static_cast<unsigned long>(last.info.dwCipherStrength), last.info.aiHash, last.info.aiExch);
  ::DeleteFileA(target.c_str());
  std::fclose(out);
  ::WSACleanup();
  return failures == 0 ? 0 : 4;
}
