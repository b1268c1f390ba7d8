// Resource ids of the snow page.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_SNOW_PAGE 210

#define IDS_SNOW_COUNT 1012          // slider 3..100
#define IDS_SNOW_SPEED 1013          // slider 10..100
#define IDT_SNOW_COUNT 1014
#define IDT_SNOW_SPEED 1016
#define IDC_SNOW_DEAK_MODE 1028
#define IDC_SNOW_DEAK_SECONDS 1029
#define IDT_SNOW_COUNTDOWN 1025
#define IDC_SNOW_FLAKE 1018
#define IDB_SNOW_FLAKE_FILE 1007
#define IDC_SNOW_RUN 1020
#define IDC_SNOW_MOTION 1024
#define IDX_SNOW_AUTOSTART 1019
#define IDX_SNOW_TOPMOST 1027
#define IDX_SNOW_FULL_SCREEN_PAUSE 1030  // flakes under a full-screen window are hidden
#define IDX_SNOW_SETTLE 1031             // flakes settle on window edges and the screen's bottom
