// JSON values where memory may run out. The JSON library's own destruction of
// an array or object first moves its members into a list as long as the
// array, which cannot be allocated once memory is exhausted (and, from a
// destructor, ends the process); and an object that grows copies its members,
// large arrays included. ReleaseJson takes a value apart member by member,
// nested arrays first, allocating nothing; ParseJsonText builds objects with
// their members in place.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

namespace kovex {

// Sets j to null, freeing what it held without allocating.
void ReleaseJson(nlohmann::ordered_json& j) noexcept;

// Parses JSON text into result as the library's parser does (the same
// values, the last of repeated keys, the same exceptions); on any failure
// result holds what was built so far, for ReleaseJson.
void ParseJsonText(const std::string& text, nlohmann::ordered_json& result);

// Releases a value as an exception leaves the scope (on a normal exit the
// value stays, so a returned or moved value is not touched).
class ReleaseOnUnwind {
 public:
  explicit ReleaseOnUnwind(nlohmann::ordered_json& j)
      : j_(j), uncaught_(std::uncaught_exceptions()) {}
  ~ReleaseOnUnwind() {
    if (std::uncaught_exceptions() > uncaught_) ReleaseJson(j_);
  }
  ReleaseOnUnwind(const ReleaseOnUnwind&) = delete;
  ReleaseOnUnwind& operator=(const ReleaseOnUnwind&) = delete;

 private:
  nlohmann::ordered_json& j_;
  int uncaught_;
};

}  // namespace kovex
