// Resource ids of the ticker pages: the frame, the ticker sub-page and the own-sources sub-page.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_TICKER_PAGE 269
#define IDD_TICKER_SUBPAGE 258
#define IDD_OWN_SOURCES 270
#define IDD_FEED_CHOICE 276  // which of a site's feeds to add
#define IDR_TICKER_TOOLBAR 272  // bitmap of the sub-page's tool bar: colours and font, help
// The same buttons drawn at 20, 24 and 32 pixels, for 125, 150 and 200 %.
#define IDR_TICKER_TOOLBAR_20 372
#define IDR_TICKER_TOOLBAR_24 373
#define IDR_TICKER_TOOLBAR_32 374

// Frame: the two push-like buttons that switch the sub-pages, and where the sub-pages go.
#define IDX_TICKER_SHOW_WEBMASTER 1012
#define IDX_TICKER_SHOW_OWN 1013
#define IDT_TICKER_SUBPAGE_CORNER 1014

// Ticker sub-page.
#define IDC_TICKER_URL 1065
#define IDB_TICKER_LOAD 1045
#define IDT_TICKER_STATUS 1052
#define IDC_TICKER_AUTO_UPDATE 1059
#define IDT_TICKER_COUNTDOWN 1062
#define IDC_TICKER_MODE 1040
#define IDS_TICKER_SPEED 1044
#define IDX_TICKER_BAR 1046
#define IDC_TICKER_PER_SOURCE 1041
#define IDL_TICKER_DOWNLOADS 1032
#define IDT_TICKER_PREVIEW 1043
#define IDK_TICKER_WEBMASTER 1049
#define IDT_TICKER_BYTES 1067
#define IDB_TICKER_HELP 1060
#define IDM_TICKER_STYLE_MENU 32823

// Colour and font menu (built in code).
#define IDM_TICKER_COLOUR_BG 32901
#define IDM_TICKER_COLOUR_FG 32902
#define IDM_TICKER_COLOUR_HOVER 32903
#define IDM_TICKER_COLOUR_VISITED 32904
#define IDM_TICKER_STYLE_RESET 32905
#define IDM_TICKER_FONT 32906

// Own-sources sub-page.
#define IDG_OWN_FRAME 1003
#define IDL_OWN_SOURCES 1032
#define IDE_OWN_NAME 1002
#define IDE_OWN_ADDRESS 1001
#define IDB_OWN_ADD 1012
#define IDB_OWN_DELETE 1007
#define IDB_OWN_HELP 1060
#define IDB_OWN_RECOMMEND 1064
#define IDB_OWN_IMPORT 1065
#define IDB_OWN_EXPORT 1066

// Feed choice.
#define IDT_FEED_CHOICE_TEXT 1101
#define IDL_FEED_CHOICE_LIST 1102
