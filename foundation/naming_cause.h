// A failure named after the fact: where a step fails with a run-time error
// whose cause only the caller can name (a sample size of 0 that a builder
// divides by, events beyond their trials under a square root), the same
// error is raised again with a hint naming the value at fault.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace kovex {

// Runs body; where it fails with an error of one of the numbers and no hint
// of its own, and cause() names a value at fault (a text, "" for none), the
// same error, its number and its own description, is raised again with that
// hint. Any other failure passes on as it is.
void NamingCause(std::initializer_list<int> numbers, const std::function<std::string()>& cause,
                 const std::function<void()>& body);

}  // namespace kovex
