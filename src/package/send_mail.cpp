/*
 * Loads Simple MAPI for a single call and passes it a message with the subject, the recommendation
 * text and an optional attachment. The library is released on each path after a successful load,
 * and `send` must not be used beyond that.
 */
#include "package/send_mail.h"

#include <mapi.h>

#include "package/core/recommendation.h"
#include "system/maker_settings.h"
#include "system/program_name.h"

namespace package {

bool SendMail(sys::SettingsStore& store, HWND owner, const std::string& attachment, const std::string& subject,
              const std::string& displayName) {
  if (!owner || !::IsWindow(owner)) return false;
  HMODULE mapi = ::LoadLibraryA("MAPI32.DLL");
  if (!mapi) return false;
  auto send = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(::GetProcAddress(mapi, "MAPISendMail")));
  if (!send) {
    ::FreeLibrary(mapi);
    return false;
  }
  // MAPI's structures take pointers to writable characters, so the constant texts are copied into
  // locals that outlive the call.
  std::string subjectText = subject;
  std::string note = RecommendationText(sys::ProgramName(), sys::LoadMakerAddresses(store).site);
  std::string path = attachment;
  std::string name = displayName;

  MapiFileDesc file{};
  // Position -1 means that the attachment takes no place within the note text.
  file.nPosition = static_cast<ULONG>(-1);
  file.lpszPathName = &path[0];
  file.lpszFileName = &name[0];
  MapiMessage message{};
  message.lpszSubject = &subjectText[0];
  message.lpszNoteText = &note[0];
  if (attachment.size() >= 3) {
    message.nFileCount = 1;
    message.lpFiles = &file;
  }
  const ULONG result = send(0, reinterpret_cast<ULONG_PTR>(owner), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
  ::FreeLibrary(mapi);
  return result == SUCCESS_SUCCESS || result == MAPI_E_USER_ABORT || result == MAPI_E_LOGIN_FAILURE;
}

}  // namespace package
