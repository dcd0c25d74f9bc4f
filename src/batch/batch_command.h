#pragma once
// The command line of tabrook-run: one operation, its options and the list.
// The table of operations gives each its words, its own options, its usage
// line and an example; parsing is pure and gives either the command or the
// one line that tells what is wrong with the arguments.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lists/line_end.h"

namespace tabrook {

enum class BatchOperation {
  kVerify,
  kHeaderCreate,
  kHeaderDelete,
  kHeaderCut,
  kToFixed,
  kToDelimited,
  kLiteral,
  kReplace,
  kFilter,
  kPhone,
  kCombine,
  kDivide,
};

// The list "-": standard input in, standard output out.
inline constexpr const char* kStandardStreams = "-";

enum class SummaryForm { kText, kJson };

struct BatchCommand {
  BatchOperation operation = BatchOperation::kVerify;
  std::string list;                // the list of this run
  std::vector<std::string> lists;  // every list given, in order
  // Common options.
  bool backup = false;
  bool dry_run = false;
  bool quiet = false;
  int jobs = 1;  // lists run at a time
  SummaryForm summary = SummaryForm::kText;
  std::optional<LineEnd> line_ends;  // --line-ends: the records written with it
  // The operations' own.
  bool erase_bad = false;       // verify
  std::string bad;              // verify -: the bad-records file
  int fields = 0;               // --fields: the field count of every record; 0 from record 1
  int64_t cut_bytes = 0;        // header cut
  bool save_header = false;     // header cut
  std::string settings;         // --format, --pairs or --settings, as given
  bool autosize = false;        // to-fixed
  bool include_header = false;  // to-fixed --autosize
  std::string save_format;      // to-fixed: the layout file to save; empty for none
  bool no_crlf = false;         // to-fixed
  bool always_quote = false;    // to-delimited
  int field = 0;                // --field; 0 when not given
  int constant = 0;             // combine
  int mobile = 0;               // combine
  std::string delimiter = " ";  // combine
};

// One operation of the table.
struct BatchOperationEntry {
  BatchOperation operation;
  const char* words;     // "header cut"
  const char* synopsis;  // the usage line after the program's name
  const char* purpose;   // one sentence
  const char* example;   // a whole command line
  // Its own options; a name ending in "=" takes a value.
  std::vector<const char*> options;
  // Arguments before the list (header cut: BYTES).
  int arguments_before_list = 0;
};

std::span<const BatchOperationEntry> BatchOperations();
const BatchOperationEntry& BatchEntryOf(BatchOperation operation);

enum class BatchRequest { kRun, kHelp, kVersion, kUsageError };

struct BatchParse {
  BatchRequest request = BatchRequest::kUsageError;
  BatchCommand command;
  std::string error;  // for kUsageError: one line, without the program's name
};

// The arguments after the program's name.
BatchParse ParseBatchArguments(std::span<const std::string> args);

// The extension of the settings file the command takes (".FMT", ".TRF" ...),
// or "" for an operation without one.
std::string SettingsExtensionOf(const BatchCommand& command);

// The --help text: every operation with an example, the common options,
// where settings files are found and the exit statuses.
std::string BatchHelpText();

}  // namespace tabrook
