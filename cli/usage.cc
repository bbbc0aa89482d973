/*
 * Reads the console's command line against a Program table of commands and options, and builds
 * both help texts from that same table. ReadCommandLine walks the words once, recording the
 * command, its single argument, option values and flags, and keeping only the first misused option
 * and the first word that has no place. Afterwards it decides in a fixed order: --version, the
 * misused option, --help, a missing argument, the stray word, and finally a missing command.
 * Errors come back as two lines in err, help or version text in out. A command is set only when
 * none of these cases applied.
 */
#include "cli/usage.h"

#include <algorithm>
#include <optional>

namespace tpd {
namespace {

// --help (or -h) before the command or after it; --version only before it.
const Option kHelp{u"--help", u"", u"Muestra esta ayuda y termina."};
const Option kVersion{u"--version", u"", u"Muestra la versión y termina."};

// Where the descriptions start in the help, after the two-space indent.
constexpr std::size_t kHelpColumn = 28;

// A dash followed by a digit starts a negative number, which is a value (--filas -1).
bool IsOption(std::u16string_view word) {
  // So "-1" after --filas is read as a value, while a lone "-" is a plain word.
  return word.size() > 1 && word[0] == u'-' && !(word[1] >= u'0' && word[1] <= u'9');
}

std::u16string Quoted(const std::u16string& word) { return u"«" + word + u"»"; }

// "a", "a y b", "a, b y c" (or with "o").
std::u16string Listed(const std::vector<std::u16string_view>& words, std::u16string_view joint) {
  std::u16string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // With the words a, b, c and the joint "y", this gives "a, b y c". The joint appears only
    // before the last word.
    if (i > 0) text += i + 1 == words.size() ? u" " + std::u16string(joint) + u" " : u", ";
    text += words[i];
  }
  return text;
}

// How an option is written: "--carpeta DIR", "--resumen".
std::u16string Written(const Option& o) {
  return o.value.empty() ? o.name : o.name + u" " + o.value;
}

const Option* FindOption(const Command& command, std::u16string_view name) {
  for (const Option& o : command.options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

const Command* FindCommand(const Program& program, std::u16string_view name) {
  for (const Command& c : program.commands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::vector<std::u16string_view> CommandNames(const Program& program) {
  std::vector<std::u16string_view> names;
  for (const Command& c : program.commands) names.push_back(c.name);
  return names;
}

// A line of the help: what is written, then its description from kHelpColumn on.
std::u16string HelpRow(std::u16string written, const std::u16string& description) {
  // Padded up to the description column, but always with at least two spaces after the written
  // part. A written part of 26 or more characters pushes the description two spaces past its end.
  written.resize(std::max(written.size() + 2, kHelpColumn), u' ');
  return u"  " + written + description;
}

void AddLines(std::vector<std::u16string>& lines, std::u16string_view text) {
  for (std::size_t start = 0;;) {
    // A text with no newline gives one line. A trailing newline gives a final empty line, because
    // substr from the end position returns an empty string.
    const std::size_t end = text.find(u'\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::u16string_view::npos) return;
    start = end + 1;
  }
}

std::vector<std::u16string> ProgramHelp(const Program& program) {
  std::vector<std::u16string> lines = {program.help,
                                       u"Uso: " + program.name + u" [OPCIONES] [ORDEN]",
                                       u"",
                                       u"Opciones:",
                                       HelpRow(u"-h,--help", kHelp.help),
                                       HelpRow(Written(kVersion), kVersion.help),
                                       u"",
                                       u"Órdenes:"};
  for (const Command& c : program.commands) lines.push_back(HelpRow(c.name, c.help));
  lines.push_back(u"");
  // Each option once, with the first command that takes it, naming all of them.
  lines.push_back(u"Opciones de las órdenes (se escriben detrás de la orden):");
  for (const Command& c : program.commands) {
    for (const Option& o : c.options) {
      std::vector<std::u16string_view> takers;
      for (const Command& other : program.commands) {
        if (FindOption(other, o.name) != nullptr) takers.push_back(other.name);
      }
      // takers lists the commands in table order and always includes c itself, so it is never
      // empty. An option shared by several commands is printed only under the first of them.
      if (takers.front() != c.name) continue;
      lines.push_back(HelpRow(Written(o), o.help));
      lines.push_back(std::u16string(kHelpColumn + 2, u' ') + u"Vale para " +
                      Listed(takers, u"y") + u".");
    }
  }
  lines.push_back(u"");
  AddLines(lines, program.epilogue);
  return lines;
}

std::vector<std::u16string> CommandHelp(const Program& program, const Command& command) {
  std::u16string usage = u"Uso: " + program.name + u" " + command.name + u" [OPCIONES]";
  if (!command.argument.empty()) usage += u" " + command.argument;
  std::vector<std::u16string> lines = {command.help, usage, u""};
  if (!command.argument.empty()) {
    lines.push_back(u"Argumentos:");
    // The argument is shown as required; ReadCommandLine rejects a call that leaves it out.
    lines.push_back(HelpRow(command.argument + u" OBLIGATORIO", command.argument_help));
    lines.push_back(u"");
  }
  lines.push_back(u"Opciones:");
  lines.push_back(HelpRow(u"-h,--help", kHelp.help));
  for (const Option& o : command.options) lines.push_back(HelpRow(Written(o), o.help));
  lines.push_back(u"");
  AddLines(lines, command.example);
  return lines;
}

// A word that has no place: an option the command (or the program, before any command) does not
// have, or a plain word beyond the command's argument.
struct Stray {
  std::u16string word;
  bool option;
  const Command* after;  // the command it followed; null: it came before any
};

// command is the command finally found on the line, which may come after the stray word itself.
std::u16string StrayText(const Program& program, const Stray& stray, const Command* command) {
  const std::u16string said = Quoted(stray.word);
  if (stray.after == nullptr) {
    if (stray.option) {
      // An option of a command written before it: "--carpeta X exportar".
      const std::u16string name = stray.word.substr(0, stray.word.find(u'='));
      // The command given later on the line is tried first, so the suggestion names it. After it,
      // every command is tried in table order, and a null entry is skipped.
      std::vector<const Command*> candidates = {command};
      for (const Command& c : program.commands) candidates.push_back(&c);
      for (const Command* c : candidates) {
        const Option* o = c ? FindOption(*c, name) : nullptr;
        if (o != nullptr) {
          return u"La opción " + name + u" va detrás de la orden, por ejemplo: " + program.name +
                 u" " + c->name + u" " + Written(*o) + u".";
        }
      }
      return u"Opción desconocida: " + said + u". Antes de la orden sólo se admiten --help y "
             u"--version.";
    }
    // The word came before the command but did not name one.
    if (command != nullptr) {
      return u"Sobra el argumento " + said + u": se da una sola orden cada vez, con sus opciones "
             u"detrás.";
    }
    return u"Orden desconocida: " + said + u". Las órdenes son " +
           Listed(CommandNames(program), u"y") + u".";
  }
  const std::u16string& name = stray.after->name;
  if (stray.option) {
    std::vector<std::u16string_view> options;
    for (const Option& o : stray.after->options) options.push_back(o.name);
    return u"La orden " + name + u" no tiene la opción " + said + u"; las suyas son " +
           Listed(options, u"y") + u".";
  }
  // A second command name after the first gets its own message, because only one command runs.
  if (FindCommand(program, stray.word) != nullptr) {
    return u"Sobra el argumento " + said + u": se da una sola orden cada vez.";
  }
  if (stray.after->argument.empty()) {
    return u"Sobra el argumento " + said + u": la orden " + name + u" no lleva argumentos.";
  }
  return u"Sobra el argumento " + said + u": la orden " + name + u" sólo lleva " +
         stray.after->argument + u".";
}

}  // namespace

Request ReadCommandLine(const Program& program, const std::vector<std::u16string>& args) {
  Request request;
  Invocation& given = request.given;  // --help and --version among the flags
  const Command* command = nullptr;
  bool argument_given = false;
  bool options_ended = false;  // by "--": what follows are plain words
  // The first option given wrongly and the command it followed; the first word with no place.
  std::u16string wrong;
  const Command* wrong_after = nullptr;
  std::optional<Stray> stray;
  auto wrongly = [&](std::u16string text) {
    if (!wrong.empty()) return;
    wrong = std::move(text);
    wrong_after = command;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::u16string& word = args[i];
    // Once options have ended, another "--" is taken as a plain word.
    if (word == u"--" && !options_ended) {
      options_ended = true;
      continue;
    }
    if (options_ended || !IsOption(word)) {
      // A word is looked up as a command name only while no command has been found. After that, it
      // fills the command's argument once, and any further word becomes the stray unless one is
      // already kept.
      const Command* named = command == nullptr ? FindCommand(program, word) : nullptr;
      if (named != nullptr) {
        command = named;
        options_ended = false;  // the command's own options follow
      } else if (command != nullptr && !command->argument.empty() && !argument_given) {
        given.argument = word;
        argument_given = true;
      } else if (!stray) {
        stray = Stray{word, false, command};
      }
      continue;
    }
    const std::size_t equals = word.find(u'=');
    const std::u16string name = word.substr(0, equals);
    // -h and --help are accepted anywhere. Before a command only --version is known; after one,
    // only that command's options are, so --version after a command becomes a stray option.
    const Option* option = name == u"-h" || name == kHelp.name ? &kHelp
                           : command != nullptr                ? FindOption(*command, name)
                           : name == kVersion.name             ? &kVersion
                                                               : nullptr;
    if (option == nullptr) {
      if (!stray) stray = Stray{word, true, command};
      continue;
    }
    const std::u16string& option_name = option->name;
    // A flag written with =value is misuse. Repeating a flag just stores the empty value again.
    if (option->value.empty()) {  // a flag
      if (equals != std::u16string::npos) {
        wrongly(u"La opción " + option_name + u" no lleva valor (se ha escrito " +
                Quoted(word.substr(equals + 1)) + u").");
      } else {
        given.values[option_name] = u"";
      }
      continue;
    }
    std::optional<std::u16string> value;
    if (equals != std::u16string::npos) {
      // "--salida=" with nothing after '=' gives no value. Without '=', the next word is taken
      // unless it looks like an option, so --filas -1 takes -1.
      if (equals + 1 < word.size()) value = word.substr(equals + 1);
    } else if (i + 1 < args.size() && !IsOption(args[i + 1])) {
      value = args[++i];
    }
    if (!value) {
      wrongly(u"Falta el valor de la opción " + option_name + u" (" + Written(*option) + u").");
    } else if (given.Has(option_name)) {
      wrongly(u"La opción " + option_name + u" se ha dado más de una vez.");
    } else if (option->accepts != nullptr && !option->accepts(*value)) {
      wrongly(u"El valor " + Quoted(*value) + u" no vale para la opción " + option_name + u".");
    } else {
      given.values[option_name] = *value;
    }
  }

  // Two lines: the message, then a pointer to the help of the command concerned, or of the program
  // when about is null.
  auto bad_usage = [&](std::u16string what, const Command* about) {
    request.err = {std::move(what), u"Más información: " + program.name +
                                        (about ? u" " + about->name : u"") + u" --help"};
    return request;
  };
  // --version wins over every error and over --help, even when a stray word is present.
  if (given.Has(kVersion.name)) {
    request.out = {program.version};
    return request;
  }
  // A misused option is reported before --help, so --help cannot hide it.
  if (!wrong.empty()) return bad_usage(wrong, wrong_after);
  // --help hides a missing argument, a stray word and a missing command.
  if (given.Has(kHelp.name)) {
    request.out = command ? CommandHelp(program, *command) : ProgramHelp(program);
    return request;
  }
  if (command != nullptr && !command->argument.empty() && !argument_given) {
    return bad_usage(u"Falta el argumento " + command->argument + u": " + program.name + u" " +
                         command->name + u" " + command->argument + u".",
                     command);
  }
  // Only the first stray word is reported, together with the command it followed.
  if (stray) return bad_usage(StrayText(program, *stray, command), stray->after);
  if (command == nullptr) {
    return bad_usage(u"Falta la orden: " + Listed(CommandNames(program), u"o") + u".", nullptr);
  }
  request.command = command;
  return request;
}

}  // namespace tpd
