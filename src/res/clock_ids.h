// Resource ids of the desktop clock: overlay, clock window, role question, clock page, menus
// and the background mask.
#pragma once

#define IDD_CLOCK_OVERLAY 222
#define IDD_CLOCK_PAGE 223
#define IDD_CLOCK_WINDOW 261
#define IDD_CLOCK_ROLE_QUESTION 263
#define IDR_CLOCK_MASK 251

// Pop-up menus of the clock page: "X" (remove a picture) and "Einstellung/Farbe".
#define IDR_CLOCK_REMOVE_MENU 2230
#define IDR_CLOCK_HANDS_MENU 2231

// "Frage": the role list.
#define IDC_CLOCK_ROLE_LIST 1001

// Clock page.
#define IDC_CLOCK_TOP 1011
#define IDC_CLOCK_SHOW 1012
#define IDC_CLOCK_SIZE 1014
#define IDC_CLOCK_SECOND_HAND 1015
#define IDC_CLOCK_FIX 1016
#define IDC_CLOCK_TR_BG 1017
#define IDC_CLOCK_DIAL 1021
#define IDC_CLOCK_GROUP 1025
#define IDC_CLOCK_TR_ZB 1050
#define IDC_CLOCK_SIZE_LABEL 1051
#define IDC_CLOCK_TR_ZB_LABEL 1052
#define IDC_CLOCK_TR_BG_LABEL 1053
#define IDC_CLOCK_HELP 1060
#define IDC_CLOCK_PICTURES_LINK 1066
#define IDC_CLOCK_HANDS_MENU 1068
#define IDC_CLOCK_USE_FIRST 3000   // 3000-3004: use flag of role 0-4
#define IDC_CLOCK_CHOOSE_FIRST 3010  // 3010-3014: "..." of role 0-4
#define IDC_CLOCK_REMOVE 3015
#define IDC_CLOCK_PATH_FIRST 3020  // 3020-3024: picture path of role 0-4

// Menu commands (returned directly by the pop-up menus).
#define ID_CLOCK_REMOVE_FIRST 8000  // 8000-8004: "Entferne " + role name
#define ID_CLOCK_HAND_COLOUR 8000
#define ID_CLOCK_HAND_SHADOW 8001
#define ID_CLOCK_RESET_ALL 8002
