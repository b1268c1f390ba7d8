// Resource ids of start-up: the screensaver preview and the stand-in windows that keep every
// run mode reachable until the real windows exist (9xxx: not the program's own numbers).
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_PREVIEW 101
#define IDP_PREVIEW_ICON 1000
#define IDT_PREVIEW_TEXT 1001


#define IDD_SCREENSAVER_STAND_IN 9248
