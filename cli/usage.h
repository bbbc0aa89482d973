// The console's command line: its commands and their options as data, read by one loop, with the
// help that the data gives and, in Spanish, what was wrong when a command line cannot be read.
// A school's IT person gets the word as typed and where to read more.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tpd {

// An option of a command: "--carpeta DIR", or a flag such as "--resumen" when it takes no value.
struct Option {
  std::u16string name;
  std::u16string value;  // how the help writes its value ("DIR", "N"); empty for a flag
  std::u16string help;
  bool (*accepts)(std::u16string_view value) = nullptr;  // the values it takes; null: any
};

// What the command line gave a command.
struct Invocation {
  std::map<std::u16string, std::u16string, std::less<>> values;  // by option; a flag's is empty
  std::u16string argument;

  bool Has(std::u16string_view option) const { return values.find(option) != values.end(); }
  // Empty when the option was not given.
  std::u16string Value(std::u16string_view option) const {
    const auto at = values.find(option);
    return at == values.end() ? std::u16string() : at->second;
  }
};

struct Command {
  std::u16string name;
  std::u16string help;  // its line in the general help and the first line of its own
  std::vector<Option> options;
  std::u16string argument = {};  // the one word it requires, as the help names it; empty: none
  std::u16string argument_help = {};
  std::u16string example;  // the end of its help, one line per "\n"
  int (*run)(const Invocation& given);
};

struct Program {
  std::u16string name;
  std::u16string help;     // the first line of the general help
  std::u16string version;  // what --version writes
  std::vector<Command> commands;
  std::u16string epilogue;  // the end of the general help, one line per "\n"
};

// What a command line asks for: a command to run, or lines to write and nothing to run.
struct Request {
  const Command* command = nullptr;  // to run with `given`
  Invocation given;
  std::vector<std::u16string> out;  // --help or --version
  std::vector<std::u16string> err;  // bad usage: what was wrong, then where the help is
};

// Reads the arguments (without the program's name). Before the command only --help (-h) and
// --version; after it, its options in any order, "--opcion valor" or "--opcion=valor", and its
// argument. After "--" every word is a plain word. What decides, first to last: --version; the
// first option given wrongly (no value, a value it does not take, given twice, a value for a
// flag); --help; the command's missing argument; the first word with no place; no command.
Request ReadCommandLine(const Program& program, const std::vector<std::u16string>& args);

}  // namespace tpd
