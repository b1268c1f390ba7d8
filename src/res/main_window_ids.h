// Resource ids of the main window, its information page, the tray and program menus and help.
#pragma once

#define IDD_MAIN 129
#define IDD_INFO 100
#define IDD_HELP 215
#define IDR_TRAY_MENU 241
#define IDR_PROGRAM_MENU 242
#define IDB_BANNER 202
#define IDH_HELP_PAGE 209

// Main window controls.
#define IDC_PAGE_SNOW 57665
#define IDC_PAGE_CLOCK 1023
#define IDC_PAGE_SCREENSAVER 1025
#define IDC_PAGE_TICKER 1026
#define IDC_PAGE_EXTRAS 1019
#define IDC_PROGRAM_MENU 1022
#define IDC_EXIT 1024
#define IDC_NAME_VERSION 1004
#define IDC_BANNER 1041
#define IDC_CUSTOMISED 1042
#define IDC_PAGE_CORNER 1007
#define ID_PAGE_INFO 57664

// Information page controls.
#define IDC_INFO_NAME 1101
#define IDC_INFO_WINDOWS 1102
#define IDC_INFO_PATH 1103
#define IDC_INFO_CONTACT 1104

// Help window.
#define IDC_HELP_BROWSER 1005

// Tray menu and program menu commands.
#define ID_TRAY_SNOW 32784
#define ID_TRAY_CLOCK 32785
#define ID_TRAY_TICKER 32786
#define ID_TRAY_TOGGLE 1021
#define ID_PROGRAM_HELP 32786
#define ID_MORE_FREEWARE 32780
#define ID_CONTACT 1203
#define ID_REPORT_FAULT 32782
#define ID_SUGGESTION 32783
#define ID_RECOMMEND 32808
#define ID_SEND_BY_MAIL 32809
#define ID_KNOWLEDGE_TITLE 32850
