// What the command sets up before any other static object is made: the
// stack it may use within the process's limits, and the fixed answer of 7
// wherever memory or stack runs out before an answer can be built.
#pragma once

namespace kovex::cli {

// Marks that the answer has begun to be printed: from then on a failure for
// lack of memory or stack can no longer be answered as JSON.
void AnswerStarted();
// Whether it has.
bool Answering();

}  // namespace kovex::cli
