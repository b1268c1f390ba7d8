// A Simple MAPI mail provider for the tests: MAPISendMail writes what it received into
// %TEMP%\glimmerfall_mail_record.txt and answers success.
#include <windows.h>
#include <mapi.h>

#include <cstdio>

// Writes one record of key=value lines per call and truncates the previous one, so a reader finds
// only the latest message. The note comes last because it may span several lines, and it gets no
// newline of its own. A null message still gives a full record, with zero counts and empty texts.
extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message,
                                                           FLAGS flags, ULONG reserved) {
  char folder[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, folder);
  char path[MAX_PATH + 64];
  // GetTempPathA ends the folder with a backslash, so the file name follows it directly.
  std::snprintf(path, sizeof path, "%sglimmerfall_mail_record.txt", folder);
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return MAPI_E_FAILURE;
  std::fprintf(f, "owner=%d\nflags=%lu\nrecipients=%lu\nsubject=%s\nfiles=%lu\n", ::IsWindow(reinterpret_cast<HWND>(uiParam)) ? 1 : 0,
               static_cast<unsigned long>(flags), message ? static_cast<unsigned long>(message->nRecipCount) : 0,
               message && message->lpszSubject ? message->lpszSubject : "",
               message ? static_cast<unsigned long>(message->nFileCount) : 0);
  for (ULONG i = 0; message && i < message->nFileCount; ++i)
    std::fprintf(f, "path=%s\nname=%s\nposition=%ld\n", message->lpFiles[i].lpszPathName,
                 message->lpFiles[i].lpszFileName, static_cast<long>(message->lpFiles[i].nPosition));
  std::fprintf(f, "note=%s", message && message->lpszNoteText ? message->lpszNoteText : "");
  std::fclose(f);
  return SUCCESS_SUCCESS;
}
