// Resource ids of the application core.
#pragma once

#define IDS_PROGRAM_NAME 128
#define IDI_PROGRAM 128
#define IDI_FLAKE_LIGHT 129
#define IDI_TRAY 243
