// Reading a request text. The bytes are checked as they arrive, so that input
// that cannot be a request (a NUL byte, a letter outside any string, text
// after the top-level value, nesting deeper than kMaxRequestDepth) or that is
// larger than the request cap is refused at the first offending byte, without
// reading the rest.
#pragma once

#include <cstddef>
#include <string>

namespace kovex {

// Arrays nested deeper than this in a request make it unreadable.
inline constexpr int kMaxRequestDepth = 64;

// Decoding a request takes several times its text in memory: by default the
// text may take this share of the memory the process can get ...
inline constexpr size_t kRequestMemoryFactor = 8;
// ... and no more than this many bytes.
inline constexpr size_t kDefaultMaxRequest = size_t{512} << 20;

// The lexical check of JSON text, fed in pieces. Every failure is a
// RequestError whose text gives the byte offset but quotes no byte.
class RequestScanner {
 public:
  // max_bytes: the largest text accepted.
  explicit RequestScanner(size_t max_bytes) : max_bytes_(max_bytes) {}
  void Feed(const char* p, size_t n);

 private:
  size_t max_bytes_;
  size_t at_ = 0;   // bytes seen
  size_t bom_ = 0;  // bytes of a byte-order mark seen at the start
  int depth_ = 0;
  bool in_string_ = false, escaped_ = false, closed_ = false;
};

// The cap on a request's text: the one set by SetRequestLimit, else
// kDefaultMaxRequest or an eighth of the memory the process can get,
// whichever is less.
size_t RequestLimit();
// Sets the cap (the command's --max-request); 0 restores the default.
void SetRequestLimit(size_t bytes);
// The refusal of a request beyond the cap.
std::string RequestTooLarge();

// Reads a whole request from a file descriptor through a RequestScanner;
// throws RequestError (5 for text that cannot be JSON, 7 for one beyond the
// cap or one that cannot be held, 53 for a read that fails). The text's
// buffer grows to the cap at most, each growth copying no more than five
// eighths of it; expected (the size of a file) is reserved at once.
std::string ReadRequest(int fd, size_t expected = 0);

}  // namespace kovex
