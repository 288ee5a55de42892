// JSON values where memory may run out. The JSON library's own destruction of
// an array or object first moves its members into a list as long as the
// array, which cannot be allocated once memory is exhausted (and, from a
// destructor, ends the process); and an object that grows copies its members,
// large arrays included. ReleaseJson takes a value apart member by member,
// nested arrays first, allocating nothing; ParseJsonText builds objects with
// their members in place.
#pragma once

#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kovex {

// Sets j to null, freeing what it held without allocating.
void ReleaseJson(nlohmann::ordered_json& j) noexcept;

// Takes each member of a top-level object as soon as its value is read.
using MemberHook = std::function<void(const std::string& key, nlohmann::ordered_json& value)>;

// Parses JSON text into result as the library's parser does (the same
// values, the last of repeated keys, the same exceptions); on any failure
// result holds what was built so far, for ReleaseJson. With a hook, each
// member of a top-level object is handed to it once read and then freed:
// the object keeps the member's key with a null value.
// With free_read, the text is given up to the parse: the memory of what has
// been read is returned to the system as parsing goes on (its bytes are lost
// to the caller, who may only free the text afterwards).
void ParseJsonText(const std::string& text, nlohmann::ordered_json& result,
                   const MemberHook& hook = nullptr, bool free_read = false);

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

// Releases a value however the scope ends.
class ReleaseAtExit {
 public:
  explicit ReleaseAtExit(nlohmann::ordered_json& j) : j_(j) {}
  ~ReleaseAtExit() { ReleaseJson(j_); }
  ReleaseAtExit(const ReleaseAtExit&) = delete;
  ReleaseAtExit& operator=(const ReleaseAtExit&) = delete;

 private:
  nlohmann::ordered_json& j_;
};

// {"number": number, "description": description}, built so that memory
// running out part-way leaves nothing whose destruction needs memory.
nlohmann::ordered_json ErrorJson(int number, std::string_view description);
// Sets the member "error" of response (an object, or null made one) to
// ErrorJson, releasing what it held; where memory runs out, response is as
// it was.
void SetError(nlohmann::ordered_json& response, int number, std::string_view description);

}  // namespace kovex
