// Resource ids of the application core.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDR_PROGRAM_NAME 128
#define IDI_PROGRAM 128
#define IDI_FLAKE_LIGHT 129
#define IDI_TRAY 243
