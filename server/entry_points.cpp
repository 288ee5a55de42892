// The four server entry points, with C linkage, in-process: registration of
// the classes in the in-process registry, class-object lookup and the
// can-unload test.
#include <cstdint>
#include <cstring>

#include "server/type_library.h"

namespace {
constexpr int32_t kOk = 0;
constexpr int32_t kFalse = 1;
constexpr int32_t kClassNotAvailable = static_cast<int32_t>(0x80040111u);
constexpr int32_t kPointer = static_cast<int32_t>(0x80004003u);
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t DllRegisterServer(void) {
  kovex::TypeLibrary::Get().RegisterAll();
  return kOk;
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer(void) {
  kovex::TypeLibrary::Get().UnregisterAll();
  return kOk;
}

// The class object of a ProgID ("kovex.yHTest"): an opaque pointer to the
// class's description, from which objects are created.
__attribute__((visibility("default"))) int32_t DllGetClassObject(const char* progid,
                                                                 const void** out) {
  if (out == nullptr) return kPointer;
  *out = nullptr;
  if (progid == nullptr) return kClassNotAvailable;
  const kovex::ClassInfo* cls = kovex::TypeLibrary::Get().FindProgId(progid);
  if (cls == nullptr) return kClassNotAvailable;
  *out = cls;
  return kOk;
}

__attribute__((visibility("default"))) int32_t DllCanUnloadNow(void) {
  return kovex::LiveObjects() == 0 ? kOk : kFalse;
}

}  // extern "C"
