#include "foundation/yPath.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yPath>("yPath", false).Method("AppPath", &yPath::AppPath).Register();

}  // namespace
}  // namespace kovex
