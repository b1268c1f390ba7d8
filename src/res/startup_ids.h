// Resource ids of start-up: the screensaver preview.
#pragma once

#define IDD_PREVIEW 101
#define IDC_PREVIEW_ICON 1000
#define IDC_PREVIEW_TEXT 1001

