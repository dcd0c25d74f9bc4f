#pragma once
// The ruler of the fixed-to-delimited conversion: one byte per column of the
// fixed record, a blank or one of the three marks of layout_value.h. Marks
// beyond the record length are never looked at.

#include <string>
#include <string_view>
#include <vector>

#include "lists/delimited.h"

namespace tabrook {

// True for the start, end and one-column marks.
bool IsMark(char c);

// The mark that Enter places at column c (from 1): on a mark, the next kind
// (start, end, one column, start again); on a blank, an end mark when the
// nearest mark to the left is a start mark, else a start mark.
char MarkForEnter(std::string_view ruler, int c);

// What the ruler check found. An empty ruler is no fault of its own: the
// screen answers it with the bell.
struct RulerCheck {
  bool has_marks = false;
  // The messages to show in turn, each with its column ("... Offset 12").
  std::vector<std::string> faults;
  bool valid() const { return has_marks && faults.empty(); }
};
RulerCheck CheckRuler(std::string_view ruler, int record_length);

// One field of the fixed record: first column (from 1) and length.
struct FixedField {
  int start;
  int length;
};
using FieldTable = std::vector<FixedField>;

// The fields of a valid ruler, left to right.
FieldTable FieldTableOf(std::string_view ruler, int record_length);

// The delimited record of a fixed record: each field's columns (as far as
// the record has them), trailing blanks removed, quoted as the mode says,
// joined with commas. Leading blanks stay; a value holding a comma, a
// quote or a line-end byte is quoted, its quotes doubled. Written into
// `buffer`, which keeps its size from record to record so that no byte of
// it is cleared again; the view holds until the next call with it.
std::string_view BuildDelimitedRecord(std::string_view record, const FieldTable& fields,
                                      QuoteMode mode, std::string& buffer);
std::string BuildDelimitedRecord(std::string_view record, const FieldTable& fields, QuoteMode mode);

}  // namespace tabrook
