#include "server/request_text.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>

#include "foundation/error.h"
#include "foundation/memory.h"
#include "server/json_bridge.h"

namespace kovex {

namespace {

// The bytes that may stand outside a string in JSON text: white space, the
// structural characters, the characters of numbers and the letters of true,
// false and null.
constexpr std::array<bool, 256> OutsideString() {
  std::array<bool, 256> ok{};
  for (unsigned char c : std::string_view(" \t\r\n{}[],:\"-+.0123456789eEtrufalsn"))
    ok[c] = true;
  return ok;
}
constexpr std::array<bool, 256> kOutside = OutsideString();

[[noreturn]] void NotJson(size_t at) {
  throw RequestError(
      err::kInvalidArgument,
      "the request is not valid JSON text in UTF-8 (at byte " + std::to_string(at) + ")");
}

bool Blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

void RequestScanner::Feed(const char* p, size_t n) {
  if (n > max_bytes_ - std::min(at_, max_bytes_))
    throw RequestError(err::kOutOfMemory,
                       "the request is larger than the memory the process can get allows (" +
                           std::to_string(max_bytes_) + " bytes at most)");
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    const size_t at = at_ + i + 1;
    if (in_string_) {
      if (c < 0x20) NotJson(at);  // control characters must be escaped
      if (escaped_)
        escaped_ = false;
      else if (c == '\\')
        escaped_ = true;
      else if (c == '"')
        in_string_ = false;
      continue;
    }
    // A byte-order mark may open the text.
    if (at_ + i == bom_ && bom_ < 3 && c == static_cast<unsigned char>("\xEF\xBB\xBF"[bom_])) {
      ++bom_;
      continue;
    }
    if (closed_ && !Blank(c)) NotJson(at);  // text after the top-level value
    if (!kOutside[c]) NotJson(at);
    if (c == '"') {
      in_string_ = true;
    } else if (c == '[' || c == '{') {
      if (++depth_ > kMaxRequestDepth)
        throw RequestError(err::kInvalidArgument, "the request nests arrays or objects more than " +
                                                      std::to_string(kMaxRequestDepth) +
                                                      " levels deep (at byte " +
                                                      std::to_string(at) + ")");
    } else if (c == ']' || c == '}') {
      if (--depth_ <= 0) closed_ = true;
    }
  }
  at_ += n;
}

size_t RequestLimit() {
  return MemoryAvailable() / kRequestMemoryFactor;
}

std::string ReadRequest(int fd) {
  RequestScanner scan(RequestLimit());
  std::string text;
  std::array<char, 1 << 16> buf;
  for (;;) {
    ssize_t got = read(fd, buf.data(), buf.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RequestError(53, "cannot read the request");
    }
    if (got == 0) break;
    scan.Feed(buf.data(), static_cast<size_t>(got));
    text.append(buf.data(), static_cast<size_t>(got));
  }
  return text;
}

}  // namespace kovex
