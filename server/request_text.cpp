/*
 * Reads a request from a file descriptor and checks each byte lexically as it arrives, through
 * RequestScanner. The scanner tracks whether it is inside a string, the nesting depth and whether
 * the top-level value has closed, so it can refuse bad input at the first offending byte.
 * ReadRequest feeds each chunk to the scanner before appending it, so a request past the cap is
 * refused before it is stored. The cap comes from RequestLimit: a value set with SetRequestLimit,
 * or a default bounded by the memory available.
 */
#include "server/request_text.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <new>

#include "foundation/error.h"
#include "foundation/memory.h"
#include "server/json_bridge.h"

namespace kovex {

namespace {

// The bytes that may stand outside a string in JSON text: white space, the
// structural characters, the characters of numbers and the letters of true,
// false and null.
constexpr std::array<bool, 256> OutsideString() {
  // Every byte not in this list is refused outside a string. This catches a NUL byte, and any
  // letter that cannot belong to true, false or null.
  std::array<bool, 256> ok{};
  for (unsigned char c : std::string_view(" \t\r\n{}[],:\"-+.0123456789eEtrufalsn"))
    ok[c] = true;
  return ok;
}
constexpr std::array<bool, 256> kOutside = OutsideString();

// The message gives only the 1-based byte offset, never the byte itself.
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
  // The min guards the subtraction so it cannot wrap once at_ has reached the cap. A chunk is
  // refused whole when it would carry the total past max_bytes_.
  if (n > max_bytes_ - std::min(at_, max_bytes_))
    throw RequestError(err::kOutOfMemory, RequestTooLarge());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    // A 1-based offset, so the first byte of the text is reported as byte 1.
    const size_t at = at_ + i + 1;
    if (in_string_) {
      if (c < 0x20) NotJson(at);  // control characters must be escaped
      // The byte after a backslash is passed over, so an escaped quote does not end the string.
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
      // The text is marked as closed when the nesting returns to zero. After that, only white
      // space may follow.
      if (--depth_ <= 0) closed_ = true;
    }
  }
  at_ += n;
}

namespace {
// Set through SetRequestLimit; zero means RequestLimit computes the cap from memory instead.
size_t g_request_limit = 0;  // 0: the default
}  // namespace

size_t RequestLimit() {
  if (g_request_limit != 0) return g_request_limit;
  return std::min(kDefaultMaxRequest, MemoryAvailable() / kRequestMemoryFactor);
}

void SetRequestLimit(size_t bytes) {
  g_request_limit = bytes;
}

std::string RequestTooLarge() {
  return "the request is larger than the cap of " + std::to_string(RequestLimit()) + " bytes (" +
         (g_request_limit != 0 ? std::string("set by --max-request")
                               : "512 MiB, or an eighth of the memory the process can get where "
                                 "that is less; --max-request BYTES raises it") +
         ")";
}

std::string ReadRequest(int fd, size_t expected) {
  const size_t limit = RequestLimit();
  RequestScanner scan(limit);
  std::string text;
  try {
    // The reserve is bounded by the cap, so a large expected size cannot reserve more than a
    // request may hold.
    if (expected > 0) text.reserve(std::min(expected, limit));
    std::array<char, 1 << 16> buf;
    for (;;) {
      // The read is retried when a signal interrupts it; any other failure gives error 53. A read
      // of zero bytes ends the request.
      ssize_t got = read(fd, buf.data(), buf.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        throw RequestError(53, "cannot read the request");
      }
      if (got == 0) break;
      const size_t n = static_cast<size_t>(got);
      // The scan comes before the append, so a chunk that breaks the cap or the JSON rules is
      // never stored.
      scan.Feed(buf.data(), n);
      if (text.size() + n > text.capacity()) {
        // Doubling while that stays within five eighths of the cap, then
        // the cap itself: a copy never holds more than 5/4 of the cap.
        const size_t want = text.size() + n;
        size_t next = std::max({want, 2 * text.capacity(), buf.size()});
        // With a 512 MiB cap the threshold is 320 MiB: once doubling would pass it, the buffer
        // goes straight to the cap.
        if (next > limit / 8 * 5) next = std::max(want, limit);
        text.reserve(next);
      }
      text.append(buf.data(), n);
    }
  } catch (const std::bad_alloc&) {
    // A failed allocation, whether in the reserve or in the append, becomes the same out-of-memory
    // RequestError that the cap uses.
    throw RequestError(err::kOutOfMemory,
                       "the request cannot be held in the memory the process can get");
  }
  return text;
}

}  // namespace kovex
