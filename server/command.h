// What a client line asks the server to do.
#pragma once
#include <string>
#include <string_view>

namespace server {

struct Command {
  enum class Kind { Hello, Open, Join, Code, Quit, Send, Unknown };
  Kind kind = Kind::Unknown;
  std::string_view argument;  // join: the code text as sent; send: the message
};

// Reads one line (without its line feed). Words are compared exactly.
Command parse_command(std::string_view line);

// The kind of a message as the client reads it: the text before the first "|",
// with line feeds removed from both of its ends.
std::string_view message_kind(std::string_view message);

// Whether a message may be handed to the partner: it is whole UTF-8 with no NUL
// byte, and its kind is not one the server alone sends ("joined", "quit").
bool relayable(std::string_view message);

// A join code as typed: spaces and tabs around it are ignored.
struct CodeText {
  enum class Shape { Empty, Digits, Malformed };
  Shape shape;
  std::string_view digits;  // set when shape is Digits
};
CodeText read_code(std::string_view text);

}  // namespace server
