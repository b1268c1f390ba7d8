// Resource ids of start-up: the screensaver preview.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_PREVIEW 101
#define IDP_PREVIEW_ICON 1000
#define IDT_PREVIEW_TEXT 1001

