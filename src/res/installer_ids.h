// Resource ids of the installer (dialog 213) and the uninstaller (dialog 214).
#pragma once

#define IDD_INSTALL 213
#define IDD_UNINSTALL 214

// Uninstall dialog.
#define IDT_UNINSTALL_QUESTION 1001
#define IDE_UNINSTALL_FOLDER 1000
#define IDP_UNINSTALL_ICON 555
#define IDT_UNINSTALL_TITLE 1002
#define IDT_UNINSTALL_WARNING 1003
