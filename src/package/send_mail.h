// The recommendation mail through the user's mail program (Simple MAPI, loaded at run time).
#pragma once
#include <string>

#include "framework/win32.h"
#include "system/settings_store.h"

namespace package {

// Opens the mail program's compose window with the subject, the recommendation text and, when
// `attachment` has at least 3 characters, that file under `displayName`. False without an
// owner window or mail interface, and for any answer but success, user abort or failed logon.
bool SendMail(sys::SettingsStore& store, HWND owner, const std::string& attachment, const std::string& subject,
              const std::string& displayName);

}  // namespace package
