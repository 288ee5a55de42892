// The common frame of the analysis classes. A class that attaches to the host
// takes the running host at creation and holds it in ExcelApp for its whole
// life. The built-in host runs from the start, so a class is created with a
// plain declaration (`kovex::yHTest t;`) and nothing to set up first; creation
// fails with error 429 only while a program has withdrawn the host
// (SetRunningHost(nullptr), HostWithdrawn).
#pragma once

#include <memory>

#include "foundation/host.h"
#include "foundation/variant.h"

namespace kovex {

class HostAttached : public Object {
 public:
  std::shared_ptr<Host> ExcelApp;

 protected:
  HostAttached() : ExcelApp(AttachHost()) {}
  ~HostAttached() override { ExcelApp.reset(); }
};

// A class that holds no host reference.
class Unattached : public Object {};

}  // namespace kovex
