// The one include of the Win32 headers for the program's Win32 code. Portable code under
// src/*/core never includes this file.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>
