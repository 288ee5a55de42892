// Reading a request text. The bytes are checked as they arrive, so that input
// that cannot be a request (a NUL byte, a letter outside any string, text
// after the top-level value, nesting deeper than kMaxRequestDepth) or that is
// larger than the memory the process can get allows is refused at the first
// offending byte, without reading the rest.
#pragma once

#include <cstddef>
#include <string>

namespace kovex {

// Arrays nested deeper than this in a request make it unreadable.
inline constexpr int kMaxRequestDepth = 64;

// Decoding a request takes several times its text in memory; a request whose
// text times this cannot fit the memory the process can get is refused.
inline constexpr size_t kRequestMemoryFactor = 8;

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

// The largest request text the memory the process can get allows.
size_t RequestLimit();

// Reads a whole request from a file descriptor through a RequestScanner;
// throws RequestError (5 for text that cannot be JSON, 7 for one too large,
// 53 for a read that fails).
std::string ReadRequest(int fd);

}  // namespace kovex
