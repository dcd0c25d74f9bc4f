#pragma once
// What a list begins with, settled when the list is picked: its first
// record is kept, replaced by a generated header record, or deleted, or an
// irregular header of some bytes is cut off the file. Every change is a run
// of the processing frame, so Esc leaves the list as it was.

#include <string>

#include "lists/processing_frame.h"

namespace tabrook {

// Answers of AnalyseHeader.
namespace header_result {
constexpr int kKeep = 1;
constexpr int kCreated = 2;
constexpr int kDeleted = 3;
constexpr int kKeepQuestionEsc = 0;
constexpr int kMenuEscOrEmpty = -1;
}  // namespace header_result

enum class HeaderChange { kCreate, kDelete };

// "Field1,Field2,...,Fieldn"; empty for n of 0 or less.
std::string GeneratedHeader(int fields);

// Shows the current list's first record with its field count and the
// HEADER menu, and carries out the choice (Irregular goes to DefineHeader
// and shows the menu again for the new first record). Returns one of
// header_result: 1-3 when the list was accepted, 0 or -1 when the user
// turned it down (or it holds no record).
int AnalyseHeader();

// The run that writes the list again with the generated header record (of
// `fields` fields) in front, or without its first record, counting
// "Records Read:".
RunPlan HeaderRecordPlan(HeaderChange change, int fields);
// That run on the screen; `keep` is the answer of the keep question.
RunOutcome RewriteHeader(HeaderChange change, int fields, Keep keep);

// Lets the user mark, with the cursor keys over the first 4096 bytes, how
// many bytes at the start of the list form an irregular header, and cut
// them off with Enter. True when the list was split.
bool DefineHeader();

// The run that cuts the first `offset` bytes off the list, saving them in
// the ".HDR" file with /D (SaveHeaderPortion).
RunPlan SplitHeaderPlan(int64_t offset);
// That run on the screen. True when the keep question was answered with
// Esc, the run was aborted or failed: the list is then unchanged.
bool SplitHeader(int64_t offset);

}  // namespace tabrook
