// How many of a snow field's flake windows show now.
#pragma once
#include "snow/snow_field.h"

namespace testsupport {

inline int VisibleFlakes(snow::SnowField& field) {
  int n = 0;
  for (int i = 0; i < snow::kFlakesUsed; ++i)
    if (::IsWindowVisible(field.FlakeAt(i)->Hwnd())) ++n;
  return n;
}

}  // namespace testsupport
