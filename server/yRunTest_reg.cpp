#include "descriptive/yRunTest.h"
#include "server/dispatch.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yRunTest>("yRunTest", /*attaches=*/true)
        .Method("RunTestOutput", &yRunTest::RunTestOutput, {P("dy"), P("RunTest").Out()})
        .Register();

}  // namespace
}  // namespace kovex
