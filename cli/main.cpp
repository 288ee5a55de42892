// kovex: the automation client. Lists the type library, prints its reference
// and calls any method of any class with JSON in and JSON out.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/start_up.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/memory_reserve.h"
#include "foundation/random.h"
#include "foundation/text.h"
#include "foundation/worksheet.h"
#include "server/hints.h"
#include "server/json_bridge.h"
#include "server/json_memory.h"
#include "server/reference.h"
#include "server/request_text.h"
#include "server/type_library.h"

using json = nlohmann::ordered_json;

namespace {

const char* kUsage =
    "usage:\n"
    "  kovex help [PROGID [METHOD]]           the reference: every class, one class, or one\n"
    "                                         method with what each parameter means and takes\n"
    "  kovex classes [PROGID]                 the same as JSON: classes, methods, dispatch ids,\n"
    "                                         parameters with their declarations\n"
    "  kovex docs DIR                         write the Markdown reference (index.md and one\n"
    "                                         page per class) into DIR\n"
    "  kovex call <ProgID> <Method> [FILE] [--xlsx OUT] [--seed N] [--max-request BYTES]\n"
    "                                         call a method; arguments as a JSON object read\n"
    "                                         from FILE or standard input, result as JSON;\n"
    "                                         --xlsx hands the method a new worksheet and\n"
    "                                         saves it to OUT afterwards; --seed N starts the\n"
    "                                         random generator from N instead of the clock\n"
    "                                         and holds it there (no method reseeds it);\n"
    "                                         --max-request BYTES (a suffix K, M or G counts\n"
    "                                         KiB, MiB, GiB) sets the cap on the request's\n"
    "                                         text, by default 512 MiB or an eighth of the\n"
    "                                         memory the process can get if that is less\n";

// Address space held back while a call is read and made, let go where memory
// runs out so that the answer can still be built (foundation/memory.h).
constexpr size_t kReplyReserve = size_t{1} << 20;

// Prints the answer of a failure. Where memory runs out for it, the reserve
// is let go and it is built once more, else the fixed answer of 7 is printed.
int Fail(int status, int number, std::string_view text) {
  if (number == 7) kovex::ReleaseMemoryReserve();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      json r = json::object();
      kovex::ReleaseAtExit release(r);
      kovex::SetError(r, number, text);
      kovex::PrintResponse(stdout, std::move(r));
      std::fflush(stdout);
      return status;
    } catch (const std::bad_alloc&) {
      kovex::ReleaseMemoryReserve();
    }
  }
  kovex::PrintOutOfMemory(stdout);
  std::fflush(stdout);
  return status;
}

// Opens the request file; -1 when FILE is not a file that can be read. A
// regular file larger than a request can be is refused before any reading.
int OpenRequest(const std::string& file) {
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(file, ec);
  if (!regular && !std::filesystem::is_fifo(file, ec) &&
      !std::filesystem::is_character_file(file, ec))
    return -1;
  if (regular) {
    auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kovex::RequestLimit()) throw kovex::RequestError(7, kovex::RequestTooLarge());
  }
  return open(file.c_str(), O_RDONLY);
}

// The size of a regular file (what its reading reserves), else 0.
size_t FileSize(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return 0;
  auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : static_cast<size_t>(size);
}

// BYTES of --max-request: a positive whole number, with K, M or G for KiB,
// MiB or GiB; nullopt for anything else.
std::optional<size_t> ByteCount(const std::string& text) {
  size_t n = 0, i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (n > (std::numeric_limits<size_t>::max() - 9) / 10) return std::nullopt;
    n = n * 10 + static_cast<size_t>(text[i] - '0');
  }
  if (i == 0 || n == 0) return std::nullopt;
  if (i + 1 == text.size()) {
    const std::string units = "KMG";
    auto u = units.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
    if (u == std::string::npos) return std::nullopt;
    const int shift = 10 * static_cast<int>(u + 1);
    if (n > (std::numeric_limits<size_t>::max() >> shift)) return std::nullopt;
    return n << shift;
  }
  if (i != text.size()) return std::nullopt;
  return n;
}

// Whether a call of the member can be handed a worksheet: the class takes
// one through PassSheet, or the member has an object parameter.
bool TakesWorksheet(const std::string& progid, const std::string& member) {
  const kovex::ClassInfo* cls = kovex::TypeLibrary::Get().FindProgId(progid);
  const kovex::MethodInfo* m = cls ? cls->Find(member) : nullptr;
  if (m == nullptr) return true;  // the call itself reports the unknown name
  if (cls->Find("PassSheet") != nullptr) return true;
  for (const kovex::ParamInfo& p : m->params)
    if (p.type == kovex::PType::Object) return true;
  return false;
}

int Call(int argc, char** argv) {
  std::string file;
  std::optional<std::string> xlsx;
  std::optional<double> seed;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--xlsx" && i + 1 < argc) {
      xlsx = argv[++i];
    } else if (a == "--seed" && i + 1 < argc && !seed) {
      double n = 0;
      if (!kovex::TryTextToNumber(argv[++i], n) || !std::isfinite(n)) {
        std::cerr << kUsage;
        return 2;
      }
      seed = n;
    } else if (a == "--max-request" && i + 1 < argc) {
      std::optional<size_t> bytes = ByteCount(argv[++i]);
      if (!bytes) {
        std::cerr << kUsage;
        return 2;
      }
      kovex::SetRequestLimit(*bytes);
    } else if (file.empty() && a.rfind("--", 0) != 0) {
      file = a;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  const std::string progid = argv[2], member = argv[3];
  if (xlsx && xlsx->empty()) return Fail(2, 75, "--xlsx needs the path of the workbook to write");
  if (xlsx && !TakesWorksheet(progid, member))
    return Fail(2, 5, member + " formats no worksheet, so --xlsx has nothing to save");
  // One process serves one call: seed the generator once, from the clock
  // (so that randomised output differs between calls) unless a seed is given;
  // under a seed a method's own reseeding from the clock is held off, so the
  // same request and seed give the same draws.
  if (seed)
    kovex::HoldSeed(*seed);
  else
    kovex::Randomize();
  kovex::HoldMemoryReserve(kReplyReserve);
  std::string text;
  try {
    if (!file.empty() && file != "-") {
      int fd = OpenRequest(file);
      if (fd < 0) return Fail(2, 53, "cannot read the request file: " + file);
      try {
        text = kovex::ReadRequest(fd, FileSize(file));
      } catch (...) {
        close(fd);
        throw;
      }
      close(fd);
    } else if (!isatty(STDIN_FILENO)) {
      text = kovex::ReadRequest(STDIN_FILENO);
    }
  } catch (const kovex::RequestError& e) {
    return Fail(2, e.number(), e.what());
  }
  std::shared_ptr<kovex::Worksheet> sheet;
  if (xlsx) sheet = std::make_shared<kovex::Worksheet>();
  kovex::CallOutcome out;
  try {
    out = kovex::CallJsonText(progid, member, text, sheet);
  } catch (const kovex::RequestError& e) {
    return Fail(2, e.number(), e.what());
  }
  kovex::ReleaseOnUnwind release_response(out.response);
  if (sheet && out.status != 2) kovex::SaveWorkbook(out, *sheet, *xlsx);
  std::fflush(stdout);
  kovex::cli::AnswerStarted();
  kovex::PrintOutcome(stdout, std::move(out));
  std::fflush(stdout);
  return out.status;
}

const kovex::ClassInfo* FindClass(const std::string& progid) {
  const kovex::ClassInfo* cls = kovex::TypeLibrary::Get().FindProgId(progid);
  if (cls == nullptr) cls = kovex::TypeLibrary::Get().FindClass(progid);
  if (cls == nullptr) std::cerr << "kovex: " << kovex::UnknownClass(progid) << "\n";
  return cls;
}

int Help(int argc, char** argv) {
  if (argc <= 2) {
    std::cout << kUsage << "\n" << kovex::HelpText();
    return 0;
  }
  const kovex::ClassInfo* cls = FindClass(argv[2]);
  if (cls == nullptr) return 2;
  if (argc == 3) {
    std::cout << kovex::HelpText(*cls);
    return 0;
  }
  const kovex::MethodInfo* m = cls->Find(argv[3]);
  if (m == nullptr) {
    std::cerr << "kovex: " << kovex::UnknownMember(*cls, argv[3]) << "\n";
    return 2;
  }
  std::cout << kovex::HelpText(*cls, *m);
  return 0;
}

int Classes(int argc, char** argv) {
  if (argc == 2) {
    std::cout << kovex::DumpResponse(kovex::ClassesJson()) << std::endl;
    return 0;
  }
  const kovex::ClassInfo* cls = FindClass(argv[2]);
  if (cls == nullptr) return 2;
  std::cout << kovex::DumpResponse(kovex::ClassJson(*cls)) << std::endl;
  return 0;
}

// Writes the Markdown reference into dir (created when missing).
int Docs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& [name, text] : kovex::ReferencePages()) {
    std::ofstream f(std::filesystem::path(dir) / name, std::ios::binary);
    f << text;
    if (!f) {
      std::cerr << "kovex: cannot write " << (std::filesystem::path(dir) / name).string() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  kovex::EchoMessages(false);  // messages travel in the JSON response
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::string cmd = argv[1];
  try {
    if ((cmd == "--help" || cmd == "-h") && argc == 2) return Help(2, argv);
    if (cmd == "help" && argc <= 4) return Help(argc, argv);
    if (cmd == "classes" && argc <= 3) return Classes(argc, argv);
    if (cmd == "docs" && argc == 3) return Docs(argv[2]);
    if (cmd == "call" && argc >= 4) return Call(argc, argv);
  } catch (const std::bad_alloc&) {
    if (kovex::cli::Answering()) return 1;  // the answer is cut short; nothing can mend it now
    return Fail(1, 7, "Out of memory");
  } catch (const std::exception& e) {
    std::string text;
    try {
      text = std::string("Internal error: ") + e.what();
    } catch (const std::bad_alloc&) {
      return Fail(1, 7, "Out of memory");
    }
    return Fail(1, 51, text);
  }
  std::cerr << kUsage;
  return 2;
}
