/*
 * Registers yPath with its single AppPath method, which returns the folder of the loaded library
 * without the file name; the builder gets false where the other registrations pass true.
 */
#include "foundation/yPath.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered = ClassBuilder<yPath>("yPath", false)
        .Header("foundation/yPath.h")
                            .About("Where the library is installed.")
                            .Method("AppPath", &yPath::AppPath)
                            .Summary(
                                "The folder of the loaded library file (of the kovex "
                                "command when called through it); the same on every call.")
                            .Returns("The folder's full path, without the file name")
                            .Register();

}  // namespace
}  // namespace kovex
