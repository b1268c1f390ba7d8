// Resource ids of the screensaver: its window, its black backdrop, the picture window, the frame
// picture, the settings page and the page's toolbar.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_SCREENSAVER_PAGE 245
#define IDD_SCREENSAVER 248
#define IDD_SAVER_BACKDROP 249
#define IDD_PICTURE_WINDOW 250
#define IDR_PICTURE_FRAME 253
#define IDR_SCREENSAVER_TOOLBAR 223
// The same buttons drawn at 20, 24 and 32 pixels, for 125, 150 and 200 %.
#define IDR_SCREENSAVER_TOOLBAR_20 320
#define IDR_SCREENSAVER_TOOLBAR_24 321
#define IDR_SCREENSAVER_TOOLBAR_32 322

// Screensaver window: the hidden static the ticker line takes over.
#define IDT_SAVER_TICKER 1043

// Screensaver page.
#define IDX_SAVER_CLOCK 1035
#define IDX_SAVER_FLAKES 1013
#define IDX_SAVER_RANDOM 1014
#define IDX_SAVER_CAPTIONS 1036
#define IDX_SAVER_FRAME 1115
#define IDX_SAVER_TICKER 1116
#define IDC_SAVER_INTERVAL 1040
#define IDL_SAVER_PICTURES 1032
#define IDE_SAVER_CAPTION 1002
#define IDT_SAVER_COUNT 1033
#define IDB_SAVER_TEST 1031
#define IDX_SAVER_FOLDER 1011
#define IDE_SAVER_FOLDER 1001
#define IDB_SAVER_FOLDER 1069
#define IDG_SAVER_OPTIONS 1200
#define IDT_SAVER_CAPTION_LABEL 1201
#define IDT_SAVER_TOOLBAR_PLACE 1202

// Toolbar commands (the first, third and last are the usual shared command ids).
#define IDM_FILE_NEW 0xE100
#define IDM_EDIT_CLEAR 0xE120
#define IDM_HELP 0xE146
#define IDM_SAVER_MOVE_UP 32830
#define IDM_SAVER_MOVE_DOWN 32831
