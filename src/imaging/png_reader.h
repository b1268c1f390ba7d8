// The PNG reader of the Win32 code: the portable decoder plus ReadResource
// (png_reader_resource.cpp).
#pragma once
#include "imaging/core/png_reader.h"
