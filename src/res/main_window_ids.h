// Resource ids of the main window, its information page, the tray and program menus and help.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_MAIN 129
#define IDD_INFO 100
#define IDD_HELP 215
#define IDM_TRAY_MENU 241
#define IDM_PROGRAM_MENU 242
#define IDR_BANNER 202
// The banner drawn for the banner control's width at 125, 150 and 200 %.
#define IDR_BANNER_125 302
#define IDR_BANNER_150 303
#define IDR_BANNER_200 304
#define IDR_HELP_PAGE 209

// Main window controls.
#define IDX_PAGE_SNOW 57665
#define IDX_PAGE_CLOCK 1023
#define IDX_PAGE_SCREENSAVER 1025
#define IDX_PAGE_TICKER 1026
#define IDX_PAGE_EXTRAS 1019
#define IDB_PROGRAM_MENU 1022
#define IDB_EXIT 1024
#define IDT_NAME_VERSION 1004
#define IDP_BANNER 1041
#define IDT_CUSTOMISED 1042
#define IDT_PAGE_CORNER 1007
#define IDM_PAGE_INFO 57664

// Information page controls.
#define IDT_INFO_NAME 1101
#define IDT_INFO_WINDOWS 1102
#define IDT_INFO_PATH 1103
#define IDB_INFO_CONTACT 1104

// Help window.
#define IDP_HELP_BROWSER 1005

// Tray menu and program menu commands.
#define IDM_TRAY_SNOW 32784
#define IDM_TRAY_CLOCK 32785
#define IDM_TRAY_TICKER 32786
#define IDM_TRAY_TOGGLE 1021
#define IDM_PROGRAM_HELP 32786
#define IDM_MORE_FREEWARE 32780
#define IDM_CONTACT 1203
#define IDM_REPORT_FAULT 32782
#define IDM_SUGGESTION 32783
#define IDM_RECOMMEND 32808
#define IDM_SEND_BY_MAIL 32809
#define IDM_KNOWLEDGE_TITLE 32850
