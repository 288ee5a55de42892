#include "foundation/yPath.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>

namespace kovex {

std::string yPath::AppPath() {
  // The loaded object that holds this code: a shared library has its path in
  // the link map; the main program has an empty name there.
  static const int kAnchor = 0;
  Dl_info info{};
  link_map* map = nullptr;
  std::string file;
  if (dladdr1(static_cast<const void*>(&kAnchor), &info, reinterpret_cast<void**>(&map),
              RTLD_DL_LINKMAP) != 0 &&
      map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0') {
    file = map->l_name;
  } else {
    file = "/proc/self/exe";
  }
  std::error_code ec;
  std::filesystem::path path = std::filesystem::canonical(file, ec);
  if (ec) return std::filesystem::path(file).parent_path().string();
  return path.parent_path().string();
}

}  // namespace kovex
