// Resource ids of the desktop clock: overlay, clock window, role question, clock page, menus
// and the background mask.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_CLOCK_OVERLAY 222
#define IDD_CLOCK_PAGE 223
#define IDD_CLOCK_WINDOW 261
#define IDD_CLOCK_ROLE_QUESTION 263
#define IDR_CLOCK_MASK 251

// Pop-up menus of the clock page: "X" (remove a picture) and "Einstellung/Farbe".
#define IDM_CLOCK_REMOVE_MENU 2230
#define IDM_CLOCK_HANDS_MENU 2231

// "Frage": the role list.
#define IDC_CLOCK_ROLE_LIST 1001

// Clock page.
#define IDX_CLOCK_TOP 1011
#define IDX_CLOCK_SHOW 1012
#define IDS_CLOCK_SIZE 1014
#define IDX_CLOCK_SECOND_HAND 1015
#define IDX_CLOCK_FIX 1016
#define IDS_CLOCK_TR_BG 1017
#define IDX_CLOCK_DIAL 1021
#define IDG_CLOCK_GROUP 1025
#define IDS_CLOCK_TR_ZB 1050
#define IDT_CLOCK_SIZE 1051
#define IDT_CLOCK_TR_ZB 1052
#define IDT_CLOCK_TR_BG 1053
#define IDB_CLOCK_HELP 1060
#define IDK_CLOCK_PICTURES 1066
#define IDB_CLOCK_HANDS_MENU 1068
#define IDX_CLOCK_USE_FIRST 3000   // 3000-3004: use flag of role 0-4
#define IDB_CLOCK_CHOOSE_FIRST 3010  // 3010-3014: "..." of role 0-4
#define IDB_CLOCK_REMOVE 3015
#define IDE_CLOCK_PATH_FIRST 3020  // 3020-3024: picture path of role 0-4

// Menu commands (returned directly by the pop-up menus).
#define IDM_CLOCK_REMOVE_FIRST 8000  // 8000-8004: "Entferne " + role name
#define IDM_CLOCK_HAND_COLOUR 8000
#define IDM_CLOCK_HAND_SHADOW 8001
#define IDM_CLOCK_RESET_ALL 8002
