// The JSON boundary of the automation client: a request object keyed by
// parameter names becomes the argument variants of a call, and the outcome
// (return value, by-reference arguments, messages, error) becomes JSON.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "server/request_text.h"
#include "server/type_library.h"

namespace kovex {

// A request that cannot be read (bad JSON, unknown class, member or
// parameter, wrong type).
class RequestError : public std::runtime_error {
 public:
  RequestError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// Reads a request text: JSON in UTF-8 with at most kMaxRequestDepth levels of
// nesting (server/request_text.h); anything else fails with a RequestError whose text quotes no
// byte of the input.
nlohmann::ordered_json ParseRequest(const std::string& text);

// The printed form of a response; invalid UTF-8 in texts is replaced, so
// printing never fails.
std::string DumpResponse(const nlohmann::ordered_json& response);

// What decoding an argument noticed that its caller should hear of, one
// line each: a truth value read as a number.
using Notes = std::vector<std::string>;

// An argument from its JSON value; what names it in the error of a value
// that cannot be one (an element by its place: "dy row 3"). With notes,
// the lines above are added to them.
Variant JsonToVariant(const nlohmann::ordered_json& j, PType type, const std::string& what,
                      Notes* notes = nullptr);
nlohmann::ordered_json VariantToJson(const Variant& v);

// The type library as JSON: classes, interfaces, methods in slot order with
// dispatch ids and parameters, and the reference declarations (direction,
// rank, recognised texts, meaning, unit, empty behaviour, result cells).
nlohmann::ordered_json ClassesJson();
// One class of it, with every declaration of its methods and parameters.
nlohmann::ordered_json ClassJson(const ClassInfo& cls);

struct CallOutcome {
  nlohmann::ordered_json response;
  int status = 0;  // 0 success, 1 the method failed, 2 the request could not be read
  // From CallJsonText: the by-reference arguments as the call left them, in
  // the order of the members of "args", which stay null until PrintOutcome
  // prints them.
  std::vector<Variant> args;
  // Set where memory ran out even for the answer: response is then null, and
  // PrintOutcome prints the fixed answer of error 7.
  bool out_of_memory = false;
};

// Creates the class, calls the member with the request's arguments and
// releases the object. With a sheet, a class that takes a worksheet through
// PassSheet is handed it first, and every object parameter that the request
// leaves out receives it.
CallOutcome CallJson(const std::string& progid, const std::string& member,
                     const nlohmann::ordered_json& request,
                     std::shared_ptr<Object> sheet = nullptr);
// The same, freeing each argument's JSON once it is decoded.
CallOutcome CallJson(const std::string& progid, const std::string& member,
                     nlohmann::ordered_json&& request, std::shared_ptr<Object> sheet = nullptr);

// The call of a request text, as CallJson(progid, member, ParseRequest(text))
// with the same outcome (the arguments in args until printed), but each argument is decoded as soon
// as its member is read and its JSON freed at once, and the text is released before the call: the
// request's values are never held whole beside their arguments. A text of blanks is the empty
// request; one that cannot be read throws RequestError as ParseRequest does.
CallOutcome CallJsonText(const std::string& progid, const std::string& member, std::string& text,
                         std::shared_ptr<Object> sheet = nullptr);

// Prints a response as DumpResponse does, followed by a new line, writing it
// piece by piece and freeing each piece once written.
void PrintResponse(std::FILE* to, nlohmann::ordered_json&& response);
// The same for an outcome: the arguments it holds as variants are printed
// straight from them, one element at a time, each freed once printed.
void PrintOutcome(std::FILE* to, CallOutcome&& outcome);

// Prints the fixed answer of error 7, {"error": {"number": 7, "description":
// "Out of memory"}} as DumpResponse lays it out, followed by a new line: a
// text that is always there, for where memory has run out even for building
// an answer. Allocates nothing.
void PrintOutOfMemory(std::FILE* to) noexcept;

// Saves the worksheet a call was handed to path. A failed save after a
// successful call fails the call with 75 (no "return"); after a failed call
// the method's own error stays.
class Worksheet;
void SaveWorkbook(CallOutcome& out, const Worksheet& sheet, const std::string& path);

}  // namespace kovex
