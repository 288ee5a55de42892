#pragma once

#include <string>

#include "foundation/class_frame.h"

namespace kovex {

class yPath : public Unattached {
 public:
  // The folder that holds the library's own file (the executable's folder
  // when the library is linked statically into it), without a trailing
  // separator.
  std::string AppPath();
};

}  // namespace kovex
