#include "server/json_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <iterator>

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kovex {

using json = nlohmann::ordered_json;

void ReleaseJson(json& j) noexcept {
  // The members move into a local container (a swap, no allocation); the
  // nested ones are emptied first, so that destroying the rest frees only
  // scalars, texts and empty values. A request nests at most 64 levels.
  if (j.is_array()) {
    json::array_t items;
    items.swap(j.get_ref<json::array_t&>());
    for (json& e : items)
      if (e.is_structured()) ReleaseJson(e);
  } else if (j.is_object()) {
    json::object_t items;
    items.swap(j.get_ref<json::object_t&>());
    for (auto& member : items)
      if (member.second.is_structured()) ReleaseJson(member.second);
  }
  j = nullptr;
}

namespace {

// The parser's events built into values. Each open array or object gathers
// its members in a list of its own (a list of values moves them as it grows);
// an object takes its members at once when it closes, room reserved, so that
// none is copied.
class Builder {
 public:
  Builder(json& root, const MemberHook& hook, const char* const* read, const char* text)
      : root_(root), hook_(hook), read_(read), freed_(text) {}
  ~Builder() {
    for (Level& l : open_)
      for (json& v : l.values)
        ReleaseJson(v);
  }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
  bool string(json::string_t& v) { return Put(std::move(v)); }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) {
    open_.emplace_back();
    open_.back().object = true;
    return true;
  }
  bool key(json::string_t& k) {
    open_.back().keys.push_back(std::move(k));
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) {
    open_.emplace_back();
    return true;
  }
  bool end_array() { return Close(); }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    throw e;
  }

 private:
  struct Level {
    bool object = false;
    json::array_t values;
    std::vector<std::string> keys;
  };

  static void Replace(json& old, json& with) {
    ReleaseJson(old);
    old = std::move(with);
  }
  bool Put(json v) {
    if (read_ != nullptr && *read_ - freed_ >= kFreeStep) FreeRead();
    if (open_.empty()) {
      root_ = std::move(v);
    } else if (hook_ && open_.size() == 1 && open_[0].object) {
      open_[0].values.push_back(nullptr);  // room first: the hook's value is never lost
      ReleaseOnUnwind release(v);
      hook_(open_[0].keys.back(), v);
      ReleaseJson(v);
    } else {
      open_.back().values.push_back(std::move(v));
    }
    return true;
  }
  bool Close() {
    Level& l = open_.back();
    json v;
    if (l.object) {
      // A repeated key keeps the place where it first came and takes the
      // last value; the keys are looked up by hash, so that an object of
      // many keys is built in time linear in their number.
      const size_t n = l.values.size();
      std::vector<size_t> slot(n);
      size_t unique = 0;
      {
        std::unordered_map<std::string_view, size_t> first;
        first.reserve(n);
        for (size_t i = 0; i < n; ++i) {
          auto [it, fresh] = first.try_emplace(l.keys[i], unique);
          slot[i] = it->second;
          if (fresh) ++unique;
        }
      }
      v = json::object();
      auto& members = v.get_ref<json::object_t&>();
      members.reserve(unique);
      for (size_t i = 0; i < n; ++i) {
        if (slot[i] == members.size())
          members.emplace_back(std::move(l.keys[i]), std::move(l.values[i]));
        else
          Replace(members.begin()[static_cast<std::ptrdiff_t>(slot[i])].second, l.values[i]);
      }
    } else {
      v = json::array();
      v.get_ref<json::array_t&>().swap(l.values);
    }
    open_.pop_back();
    return Put(std::move(v));
  }

  // The pages of text read, a page short of where the parser is (it looks
  // ahead by a character) and never the first (the allocator's own words
  // lie before the text), go back to the system.
  static constexpr std::ptrdiff_t kFreeStep = std::ptrdiff_t{8} << 20;
  void FreeRead() {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(freed_) + page) / page * page;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(*read_) - page) / page * page;
    if (to > from) {
      madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
      freed_ = reinterpret_cast<const char*>(to) - page;
    }
  }

  json& root_;
  const MemberHook& hook_;
  const char* const* read_;  // where the parser is in the text, when it is freed as read
  const char* freed_;
  std::vector<Level> open_;
};

}  // namespace

namespace {

// The text's characters, recording how far the parser has read.
class TrackedChars {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  TrackedChars(const char* p, const char** read) : p_(p), read_(read) {}
  reference operator*() const { return *p_; }
  TrackedChars& operator++() {
    *read_ = ++p_;
    return *this;
  }
  TrackedChars operator++(int) {
    TrackedChars was = *this;
    ++*this;
    return was;
  }
  bool operator==(const TrackedChars& o) const { return p_ == o.p_; }
  bool operator!=(const TrackedChars& o) const { return p_ != o.p_; }

 private:
  const char* p_;
  const char** read_;
};

}  // namespace

void ParseJsonText(const std::string& text, json& result, const MemberHook& hook, bool free_read) {
  if (!free_read) {
    Builder builder(result, hook, nullptr, nullptr);
    json::sax_parse(text, &builder);
    return;
  }
  const char* read = text.data();
  Builder builder(result, hook, &read, text.data());
  json::sax_parse(TrackedChars(text.data(), &read), TrackedChars(text.data() + text.size(), &read),
                  &builder);
}

json ErrorJson(int number, std::string_view description) {
  json e = json::object();
  ReleaseOnUnwind release(e);
  auto& members = e.get_ref<json::object_t&>();
  members.reserve(2);
  members.emplace_back("number", number);
  members.emplace_back("description", std::string(description));
  return e;
}

void SetError(json& response, int number, std::string_view description) {
  json e = ErrorJson(number, description);
  ReleaseAtExit release(e);  // after the swap below, what response held
  if (!response.is_object()) {
    ReleaseJson(response);
    response = json::object();
  }
  using std::swap;
  swap(response["error"], e);
}

}  // namespace kovex
