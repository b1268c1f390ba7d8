// Resource ids of the ticker bar: its window, buttons, strip, icons and the "Bar" menu commands.
// Prefixes by kind (IDT_ text, IDB_ button, IDM_ menu command, IDI_ icon, ...): see the README.
#pragma once

#define IDD_TICKER_BAR 216

// Bar controls.
#define IDB_BAR_MENU 1004
#define IDB_BAR_OVERVIEW 1058
#define IDB_BAR_CASCADE 1006
#define IDB_BAR_FORWARD 1048
#define IDB_BAR_BACK 1047
#define IDB_BAR_SPARE 1007
#define IDT_BAR_STRIP 1043

// Button icons, 16 x 16.
#define IDI_BAR_MENU 207
#define IDI_BAR_OVERVIEW 267
#define IDI_BAR_CASCADE 217
#define IDI_BAR_FORWARD 260
#define IDI_BAR_BACK 259
#define IDI_BAR_SPARE 218

// "Bar" menu (second popup of menu 242) and the items the bar appends when it shows it.
#define IDM_BAR_CLOSE 2
#define IDM_BAR_OPTIONS 32780
#define IDM_BAR_CASCADE 57650
#define IDM_BAR_TILE_HORIZONTAL 57651
#define IDM_BAR_TILE_VERTICAL 57652
#define IDM_BAR_MAXIMISE 57649
#define IDM_BAR_SYSTEM_PLACEHOLDER 8001
#define IDM_BAR_SYSTEM_FIRST 8002
#define IDM_BAR_SYSTEM_LAST 8008
#define IDM_BAR_SIZE_FIRST 9001
#define IDM_BAR_SIZE_LAST 9023
#define IDM_BAR_ALWAYS_IN_FRONT 60003
