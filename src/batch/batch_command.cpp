/*
 * Turns the arguments of tabrook-run into a BatchCommand, or into one line saying what is wrong,
 * and builds the help text. One table of operations drives both: the parser takes the accepted
 * words, options and argument counts from it, the help its usage lines and examples. Help and
 * version requests are looked for first, then the operation is matched, the remaining arguments
 * are sorted into options and positional ones, and last the collected options are converted and
 * checked against each other. The steps hand back a string that is empty on success.
 */
#include "batch/batch_command.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace tabrook {

namespace {

using Op = BatchOperation;

constexpr int kMaxField = 32767;      // a record of 32767 bytes holds no more fields
constexpr size_t kMaxDelimiter = 10;  // the combine screen's delimiter prompt
constexpr int64_t kMaxJobs = 256;

// Built on the first call and kept to the end of the program, so references and option pointers
// into it stay valid. Its order is the help's order, and its first entry is the fallback of
// BatchEntryOf. --fields stands in the entries that take it though the help prints it with the
// common options, so `header create --fields 3` is refused.
const std::vector<BatchOperationEntry>& Table() {
  static const std::vector<BatchOperationEntry> table = {
      {Op::kVerify,
       "verify",
       "verify LIST [--erase-bad] [--bad FILE] [--fields N]",
       "Moves the records whose field count or quote balance differs from the first record's "
       "(or N) to the bad-records file (.BAD; FILE for the list -), which is added to, or "
       "emptied first with --erase-bad.",
       "tabrook-run verify names.txt --backup",
       {"--erase-bad", "--bad=", "--fields="}},
      {Op::kHeaderCreate,
       "header create",
       "header create LIST",
       "Puts a header record Field1,Field2,... with the first record's field count in front.",
       "tabrook-run header create names.txt",
       {}},
      {Op::kHeaderDelete,
       "header delete",
       "header delete LIST",
       "Deletes the first record.",
       "tabrook-run header delete names.txt",
       {}},
      {Op::kHeaderCut,
       "header cut",
       "header cut BYTES LIST [--save-header]",
       "Cuts the first BYTES bytes off the list, keeping them in the header file (.HDR) with "
       "--save-header.",
       "tabrook-run header cut 128 export.txt --save-header",
       {"--save-header"},
       1},
      {Op::kToFixed,
       "to-fixed",
       "to-fixed (--format NAME.FMT | --autosize [--include-header]) [OPTIONS] LIST",
       "Converts delimited records to fixed-length ones, the widths taken from a layout "
       "file or measured over the list (the first record too with --include-header). "
       "--save-format NAME.FMT keeps the widths in a layout file for the way back; "
       "--no-crlf writes the records without line ends.",
       "tabrook-run to-fixed --autosize --save-format WEEKLY names.txt",
       {"--format=", "--autosize", "--include-header", "--save-format=", "--no-crlf", "--fields="}},
      {Op::kToDelimited,
       "to-delimited",
       "to-delimited --format NAME.FMT [--always-quote] LIST",
       "Converts fixed-length records to delimited ones at the fields of a layout file, "
       "quoting fields as needed (every field with --always-quote).",
       "tabrook-run to-delimited --format WEEKLY.FMT fixed.txt",
       {"--format=", "--always-quote"}},
      {Op::kLiteral,
       "literal",
       "literal --pairs NAME.TRL LIST",
       "Translates byte sequences, given as byte values, over the raw bytes of the list.",
       "tabrook-run literal --pairs TABS.TRL names.txt",
       {"--pairs="}},
      {Op::kReplace,
       "replace",
       "replace --pairs NAME.TRR LIST | replace --pairs NAME.TRF --field N LIST",
       "Searches and replaces strings in every field (.TRR), or in field N (.TRF).",
       "tabrook-run replace --pairs STREETS.TRF --field 2 names.txt",
       {"--pairs=", "--field=", "--fields="}},
      {Op::kFilter,
       "filter",
       "filter --settings NAME.FLR LIST | filter --settings NAME.FLF --field N LIST",
       "Strips quotes, embedded commas, blanks, periods, hyphens and halves from every field "
       "(.FLR), or from field N (.FLF).",
       "tabrook-run filter --settings CLEAN.FLR names.txt",
       {"--settings=", "--field=", "--fields="}},
      {Op::kPhone,
       "phone",
       "phone --settings NAME.FLP --field N LIST",
       "Rewrites the telephone numbers of field N in the layout of a telephone settings file.",
       "tabrook-run phone --settings US.FLP --field 3 names.txt",
       {"--settings=", "--field=", "--fields="}},
      {Op::kCombine,
       "combine",
       "combine --constant N --mobile M [--delimiter TEXT] LIST",
       "Combines field M into field N, joined by the delimiter (a blank unless given; "
       "--delimiter '' joins them directly).",
       "tabrook-run combine --constant 1 --mobile 2 names.txt",
       {"--constant=", "--mobile=", "--delimiter=", "--fields="}},
      {Op::kDivide,
       "divide",
       "divide --settings NAME.DIV --field N LIST",
       "Divides field N into two at a blank, with the name, direction and exception word "
       "lists of a divide settings file.",
       "tabrook-run divide --settings NAMES.DIV --field 1 names.txt",
       {"--settings=", "--field=", "--fields="}},
  };
  return table;
}

// Those ending in "=" take a value.
const char* const kCommonOptions[] = {"--backup",   "--dry-run",    "--quiet", "--jobs=",
                                      "--summary=", "--line-ends=", "--help",  "--version"};

// The spelling of a common option ("--jobs=" for a value), or nullptr.
const char* CommonOption(std::string_view name) {
  for (const char* option : kCommonOptions) {
    std::string_view spelled = option;
    // The bare name is compared but the full spelling is returned, its "=" telling ParseCommand
    // that a value belongs to the option. Names must match whole: --job finds nothing.
    if (spelled.ends_with('=')) spelled.remove_suffix(1);
    if (spelled == name) return option;
  }
  return nullptr;
}

// The entry's spelling of an option ("--format=" for a value), or nullptr.
const char* OwnOption(const BatchOperationEntry& entry, std::string_view name) {
  for (const char* option : entry.options) {
    std::string_view spelled = option;
    if (spelled.ends_with('=')) spelled.remove_suffix(1);
    if (spelled == name) return option;
  }
  return nullptr;
}

// Serves the wording of an error only: an option of some other operation, as in `literal
// --autosize`, is told apart from one that no operation knows.
bool AnyOperationHas(std::string_view name) {
  for (const BatchOperationEntry& entry : Table())
    if (OwnOption(entry, name)) return true;
  return false;
}

// A whole number of digits only, from 1 to max.
bool ReadCount(std::string_view text, int64_t max, int64_t& value) {
  // Eighteen digits stay below the int64_t limit of about 9.2e18, so the loop cannot overflow.
  // Leading zeros count as digits: "007" gives 7.
  if (text.empty() || text.size() > 18) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > max) return false;
  // Written only on success, so a refused number leaves the caller's variable as it was.
  value = v;
  return true;
}

std::string Upper(std::string_view text) {
  std::string up(text);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return up;
}

// The extension of the file's own name, with its dot; "" when it has none.
std::string ExtensionOfName(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A dot in a directory is already cut off, so "sets.d/CLEAN" has no extension, nor has a hidden
  // name such as ".FMT"; "A.B.FMT" gives ".FMT".
  if (dot == std::string_view::npos || dot == 0) return "";
  return std::string(name.substr(dot));
}

// " --field" or " without --field" for the operations whose settings file
// depends on it.
std::string FieldModeWords(const BatchCommand& command) {
  if (command.operation != Op::kReplace && command.operation != Op::kFilter) return "";
  return command.field > 0 ? " --field" : " without --field";
}

// Reads one argument list once: seen_ is filled along the way and never cleared, so a second
// Parse() on the same object would report the options as given twice.
class Parser {
 public:
  explicit Parser(std::span<const std::string> args) : args_(args) {}

  BatchParse Parse() {
    BatchParse result;
    // A help request is searched for before anything is checked, so `tabrook-run combine --help`
    // works without the fields that combine needs. After "--" the same word is a list name.
    for (const std::string& arg : args_) {
      if (arg == "--") break;
      if (arg == "--help" || arg == "-h") {
        result.request = BatchRequest::kHelp;
        return result;
      }
    }
    // A separate pass, so that --help wins over --version whichever comes first.
    for (const std::string& arg : args_) {
      if (arg == "--") break;
      if (arg == "--version") {
        result.request = BatchRequest::kVersion;
        return result;
      }
    }
    // On failure request keeps its default, kUsageError; command may be partly filled then and is
    // not to be run.
    std::string error = ParseCommand(result.command);
    if (!error.empty()) {
      result.error = error;
      return result;
    }
    result.request = BatchRequest::kRun;
    return result;
  }

 private:
  // Splits the arguments after the operation into positional ones and seen_, and leaves the
  // meaning of the options to TakeOptions, which needs all of them collected because some depend
  // on others.
  std::string ParseCommand(BatchCommand& command) {
    size_t next = 0;
    std::string error = FindOperation(command, next);
    if (!error.empty()) return error;
    const BatchOperationEntry& entry = BatchEntryOf(command.operation);

    std::vector<std::string> positional;
    bool options_ended = false;
    for (size_t i = next; i < args_.size(); ++i) {
      const std::string& arg = args_[i];
      // A lone "-" or a negative number is an argument, never an option.
      if (options_ended || arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9')) {
        positional.push_back(arg);
        continue;
      }
      if (arg == "--") {
        options_ended = true;
        continue;
      }
      const size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const char* own = OwnOption(entry, name);
      if (!own) own = CommonOption(name);
      if (!own) {
        if (AnyOperationHas(name)) return name + " is not an option of " + entry.words;
        return "unknown option " + name;
      }
      const bool takes_value = std::string_view(own).ends_with('=');
      std::string value;
      if (takes_value) {
        if (equals != std::string::npos) {
          value = arg.substr(equals + 1);
        } else if (i + 1 < args_.size()) {
          // The next argument is taken whatever it looks like, so `--delimiter --` joins with two
          // hyphens and does not end the options. Stepping i keeps it from being read again.
          value = args_[++i];
        } else {
          return name + " needs a value";
        }
      } else if (equals != std::string::npos) {
        return name + " takes no value";
      }
      // emplace does not replace an existing key, and the key has no "=", so `--jobs 2 --jobs=4`
      // is refused rather than settled by order.
      if (!seen_.emplace(name, value).second) return name + " is given twice";
    }

    // Every operation requires at least one list. For `header cut 128 a.txt b.txt` wanted is 2,
    // and the lists start at index 1, after BYTES.
    const size_t wanted = size_t(entry.arguments_before_list) + 1;
    if (positional.size() < wanted) {
      if (command.operation == Op::kHeaderCut) return "header cut needs BYTES and a list";
      return std::string(entry.words) + " needs a list";
    }
    command.lists.assign(positional.begin() + long(wanted) - 1, positional.end());
    for (const std::string& list : command.lists)
      if (list.empty()) return "the list's name is empty";
    command.list = command.lists.front();
    const bool streams =
        std::count(command.lists.begin(), command.lists.end(), std::string(kStandardStreams)) > 0;
    if (streams && command.lists.size() > 1)
      return "the list - (standard input and output) stands alone";
    // positional[0] is BYTES only for header cut; for the others it is already a list. The
    // 18-digit limit of ReadCount is below the maximum passed here.
    if (command.operation == Op::kHeaderCut &&
        !ReadCount(positional[0], INT64_MAX / 2, command.cut_bytes))
      return "BYTES must be a whole number above 0, not \"" + positional[0] + "\"";
    return TakeOptions(command);
  }

  // Matches the leading words with the table and sets next to the first argument after them: 1 for
  // `verify names.txt`, 2 for `header cut 128 a.txt`. The "-" test stops an option from being
  // taken for an operation.
  std::string FindOperation(BatchCommand& command, size_t& next) {
    if (args_.empty() || args_[0].starts_with("-"))
      return args_.empty() ? "no operation given" : "the operation comes first, before " + args_[0];
    const std::string& first = args_[0];
    std::string words = first;
    next = 1;
    // Only header has a second word. It is checked here, so that a wrong one gets a message naming
    // the three choices, and joined with one blank to match the table's spelling.
    if (first == "header") {
      if (args_.size() < 2 || (args_[1] != "create" && args_[1] != "delete" && args_[1] != "cut"))
        return "header needs create, delete or cut";
      words += " " + args_[1];
      next = 2;
    }
    for (const BatchOperationEntry& entry : Table()) {
      if (words == entry.words) {
        command.operation = entry.operation;
        return "";
      }
    }
    return "unknown operation \"" + first + "\"";
  }

  bool Has(const char* name) const { return seen_.count(name) > 0; }
  // at() throws for a name that is not there, so callers ask Has() first. A flag without a value
  // is stored with an empty string.
  const std::string& Value(const char* name) const { return seen_.at(name); }

  // Refuses 0, which leaves 0 free to mean "not given" in the command. The limit fits an int, so
  // the cast loses nothing; the message spells the limit out and has to follow kMaxField.
  std::string TakeField(const char* name, int& field) const {
    int64_t value = 0;
    if (!ReadCount(Value(name), kMaxField, value))
      return std::string(name) + " must be a field number from 1 to 32767, not \"" + Value(name) +
             "\"";
    field = int(value);
    return "";
  }

  // Fills the command from seen_ and then checks the combinations. ParseCommand let in only
  // options of this operation and the common ones, so a flag foreign to the operation is simply
  // false here.
  std::string TakeOptions(BatchCommand& command) const {
    command.backup = Has("--backup");
    command.dry_run = Has("--dry-run");
    command.quiet = Has("--quiet");
    command.erase_bad = Has("--erase-bad");
    command.save_header = Has("--save-header");
    command.autosize = Has("--autosize");
    command.include_header = Has("--include-header");
    command.no_crlf = Has("--no-crlf");
    command.always_quote = Has("--always-quote");
    // No operation in the table accepts two of these three, so one settings member serves them all
    // and cannot be overwritten by a second option.
    for (const char* name : {"--format", "--pairs", "--settings"}) {
      if (!Has(name)) continue;
      command.settings = Value(name);
      if (command.settings.empty()) return std::string(name) + " needs a file name";
    }
    if (Has("--bad")) {
      command.bad = Value("--bad");
      if (command.bad.empty()) return "--bad needs a file name";
    }
    if (Has("--jobs")) {
      int64_t jobs = 0;
      if (!ReadCount(Value("--jobs"), kMaxJobs, jobs))
        return "--jobs must be a number from 1 to " + std::to_string(kMaxJobs) + ", not \"" +
               Value("--jobs") + "\"";
      command.jobs = int(jobs);
    }
    if (Has("--summary")) {
      if (Value("--summary") != "text" && Value("--summary") != "json")
        return "--summary takes text or json, not \"" + Value("--summary") + "\"";
      command.summary = Value("--summary") == "json" ? SummaryForm::kJson : SummaryForm::kText;
    }
    if (Has("--save-format")) {
      command.save_format = Value("--save-format");
      if (command.save_format.empty()) return "--save-format needs a file name";
    }
    std::string error;
    if (Has("--field")) error = TakeField("--field", command.field);
    if (error.empty() && Has("--constant")) error = TakeField("--constant", command.constant);
    if (error.empty() && Has("--mobile")) error = TakeField("--mobile", command.mobile);
    if (error.empty() && Has("--fields")) error = TakeField("--fields", command.fields);
    if (!error.empty()) return error;
    // An empty value is allowed and differs from leaving the option out, which keeps the default
    // blank.
    if (Has("--delimiter")) command.delimiter = Value("--delimiter");
    // This is a common option, so ParseCommand accepts it for every operation and the exceptions
    // have to be refused here.
    if (Has("--line-ends")) {
      // The runs that copy the list's bytes as they are make no records to end.
      if (command.operation == Op::kLiteral || command.operation == Op::kHeaderCut)
        return std::string("--line-ends is not an option of ") +
               BatchEntryOf(command.operation).words + ": it writes the list's bytes as they are";
      const std::string& form = Value("--line-ends");
      if (form == "crlf")
        command.line_ends = LineEnd::kCrLf;
      else if (form == "lf")
        command.line_ends = LineEnd::kLf;
      else
        return "--line-ends must be crlf or lf, not \"" + form + "\"";
    }

    // list is the first name, and "-" stands alone, so this one test covers the whole command. Of
    // the operations only verify accepts --bad, so the else branch concerns verify on a list file.
    if (command.list == kStandardStreams) {
      if (command.backup) return "--backup needs a list file, not -";
      if (command.save_header) return "--save-header needs a list file, not -";
      if (command.operation == Op::kVerify && command.bad.empty())
        return "verify - needs --bad FILE for its bad records";
    } else if (!command.bad.empty()) {
      return "--bad goes with the list - (a list file has its own .BAD)";
    }
    switch (command.operation) {
      case Op::kToFixed:
        // Equal means both given or neither; autosize then tells which of the two messages
        // applies.
        if (Has("--format") == command.autosize)
          return command.autosize ? "to-fixed takes --format or --autosize, not both"
                                  : "to-fixed needs --format NAME.FMT or --autosize";
        if (command.include_header && !command.autosize)
          return "--include-header goes with --autosize";
        break;
      case Op::kToDelimited:
        if (!Has("--format")) return "to-delimited needs --format NAME.FMT";
        break;
      case Op::kLiteral:
      case Op::kReplace:
        // field is already converted at this point, so the message for replace names the right
        // extension: .TRF with --field, .TRR without.
        if (!Has("--pairs"))
          return std::string(BatchEntryOf(command.operation).words) + " needs --pairs NAME" +
                 SettingsExtensionOf(command);
        break;
      case Op::kFilter:
      case Op::kPhone:
      case Op::kDivide:
        if (!Has("--settings"))
          return std::string(BatchEntryOf(command.operation).words) + " needs --settings NAME" +
                 SettingsExtensionOf(command);
        if (command.operation != Op::kFilter && command.field == 0)
          return std::string(BatchEntryOf(command.operation).words) + " needs --field N";
        break;
      case Op::kCombine:
        // TakeField accepts nothing below 1, so a 0 can only mean that the option was left out.
        if (command.constant == 0 || command.mobile == 0)
          return "combine needs --constant N and --mobile M";
        if (command.constant == command.mobile)
          return "the constant and the mobile field must be two fields";
        if (command.delimiter.size() > kMaxDelimiter)
          return "--delimiter holds at most 10 characters";
        for (char c : command.delimiter) {
          if (c == ',' || c == '"') return "--delimiter may hold no comma and no double quote";
          // Bytes above 127 are refused whether char is signed or not: they are below a blank as
          // negative values and above "~" as positive ones.
          if (c < ' ' || c > '~')
            return "--delimiter may hold blanks, letters, digits and signs only";
        }
        break;
      default:
        break;
    }
    // Catches a settings file of the wrong kind by name alone. `replace --pairs STREETS.TRF`
    // without --field wants .TRR and is refused, while STREETS or streets.trr passes. A name with
    // a "/" is taken as given, whatever its extension, and an operation without a settings file
    // has an empty wanted.
    const std::string wanted = SettingsExtensionOf(command);
    const std::string given = ExtensionOfName(command.settings);
    if (!wanted.empty() && !given.empty() && Upper(given) != wanted &&
        command.settings.find('/') == std::string::npos)
      return std::string(BatchEntryOf(command.operation).words) + FieldModeWords(command) +
             " takes a " + wanted + " file, not " + command.settings;
    return "";
  }

  std::span<const std::string> args_;
  // Options by name, without the "=", each with its value.
  std::map<std::string, std::string> seen_;
};

}  // namespace

BatchParse ParseBatchArguments(std::span<const std::string> args) {
  return Parser(args).Parse();
}

std::span<const BatchOperationEntry> BatchOperations() {
  return Table();
}

// A value missing from the table gives the first entry, verify, so the reference is valid in any
// case, but an operation needs its own entry to get the right words.
const BatchOperationEntry& BatchEntryOf(BatchOperation operation) {
  for (const BatchOperationEntry& entry : Table())
    if (entry.operation == operation) return entry;
  return Table().front();
}

// Depends on autosize and field, so it gives the final answer only once TakeOptions has set them.
// The capitals and the dot matter, as TakeOptions compares the result with an upper-cased
// extension.
std::string SettingsExtensionOf(const BatchCommand& command) {
  switch (command.operation) {
    case Op::kToFixed:
      return command.autosize ? "" : ".FMT";
    case Op::kToDelimited:
      return ".FMT";
    case Op::kLiteral:
      return ".TRL";
    case Op::kReplace:
      return command.field > 0 ? ".TRF" : ".TRR";
    case Op::kFilter:
      return command.field > 0 ? ".FLF" : ".FLR";
    case Op::kPhone:
      return ".FLP";
    case Op::kDivide:
      return ".DIV";
    default:
      return "";
  }
}

// Usage lines, purposes and examples come from the table, so a new operation appears by itself;
// the common options below are fixed text and must be kept in step with kCommonOptions.
std::string BatchHelpText() {
  std::string text =
      "Usage: tabrook-run OPERATION [ARGUMENTS] LIST... [OPTIONS]\n"
      "\n"
      "Runs one operation of tabrook on lists without the full screen, with the\n"
      "set-ups that its screens save: the same changes, the same work file and safe\n"
      "replacement of the list, the same optional backup. Several lists are run one\n"
      "after another, each with its own summary; the list - reads standard input and\n"
      "writes the result to standard output.\n"
      "\n"
      "Operations:\n";
  for (const BatchOperationEntry& entry : Table()) {
    text += "  ";
    text += entry.synopsis;
    text += "\n";
    // The purpose wrapped at 72 columns, indented under the usage line.
    std::string line = "      ";
    std::string_view rest = entry.purpose;
    while (!rest.empty()) {
      const size_t blank = rest.find(' ');
      const std::string_view word = rest.substr(0, blank);
      // 78 is the 6 blanks of indent plus 72 columns. A line of 70 takes a blank and a 7-letter
      // word, but an 8-letter one starts a new line. The test for more than 6 keeps an overlong
      // word from leaving an empty line before it.
      if (line.size() > 6 && line.size() + 1 + word.size() > 78) {
        text += line + "\n";
        line = "      ";
      }
      if (line.size() > 6) line += ' ';
      line += word;
      // The last word has no blank after it, so rest becomes empty and ends the loop; adding 1 to
      // npos would wrap to 0 and repeat the text.
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    text += line + "\n";
    text += "      Example: ";
    text += entry.example;
    text += "\n";
  }
  text +=
      "\n"
      "Common options:\n"
      "  --backup     keep the list as it was in the backup file (.BKU)\n"
      "  --dry-run    read the list and tell what the run would change; write nothing\n"
      "  --quiet      no progress and no summary; errors are still told\n"
      "  --jobs N     run N lists at a time (never two of one family: names.txt and\n"
      "               names.csv share their work and backup files)\n"
      "  --summary json\n"
      "               each list's summary as one JSON object on standard output\n"
      "               (standard error for the list -), with the line ends read and\n"
      "               written and the form of its text: \"line_ends\":\"CR-LF\",\n"
      "               \"line_ends_written\":\"CR-LF\", \"text_form\":\"bytes\"\n"
      "  --fields N   every record, the first too, has N fields (verify, to-fixed and\n"
      "               the field operations), so that pieces of a list run as the whole\n"
      "  --line-ends crlf|lf\n"
      "               write the records with this line end; without it a list is\n"
      "               written back with its own (CR-LF, or LF when its first line\n"
      "               ends in LF alone)\n"
      "  --help       this text\n"
      "  --version    the version of tabrook-run\n"
      "\n"
      "Settings files (.FMT .TRL .TRR .TRF .FLR .FLF .FLP .DIV) and the exception word\n"
      "lists a .DIV file names (.SUF .PRE) are looked up in the current directory, as\n"
      "the screens look them up in their start directory; the extension may be left\n"
      "out and its case does not matter. A name with a \"/\" is taken as given.\n"
      "\n"
      "Progress goes to standard error, as a bar when it is a terminal, and a summary\n"
      "with the counters of the run at the end.\n"
      "\n"
      "Exit status, the highest of the lists': 0 done; 1 the run failed or a file\n"
      "could not be read or written (the list is as it was); 2 a usage error or a\n"
      "settings file that cannot be used; 130, 143 or 129 interrupted by SIGINT\n"
      "(Ctrl-C), SIGTERM or SIGHUP, which stop the run as Esc stops it in the\n"
      "screens (the list is as it was) and every list after it.\n";
  return text;
}

}  // namespace tabrook
