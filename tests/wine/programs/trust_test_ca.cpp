// Adds the certificate in the DER file named on the command line to the machine's trusted
// roots of this Wine prefix, so that the HTTPS tests' own CA is trusted there and nowhere else.
// `wine certutil -addstore` is a stub here; this is the way that works. Exit code 0 on success.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::FILE* in = std::fopen(commandLine, "rb");
  if (in == nullptr) return 2;
  std::vector<BYTE> der;
  BYTE chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) der.insert(der.end(), chunk, chunk + n);
  std::fclose(in);
  HCERTSTORE store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  if (store == nullptr) return 3;
  const BOOL added = ::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                                        static_cast<DWORD>(der.size()),
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  ::CertCloseStore(store, 0);
  return added ? 0 : 4;
}
