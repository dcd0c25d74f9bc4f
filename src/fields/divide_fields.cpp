#include "fields/divide_fields.h"

#include <algorithm>
#include <cstring>

#include "lists/delimited.h"

namespace tabrook {

namespace {

constexpr char kBlank = ' ';
constexpr size_t kNone = std::string_view::npos;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

WordList::WordList(std::span<const std::string> words) : words(words) {
  for (const std::string& word : words)
    sizes |= word.size() < 64 ? uint64_t(1) << word.size() : uint64_t(1) << 63;
}

namespace {

// IsException of the word upper-cased, without making the upper-cased copy.
// Most words have a size that no word of the list has.
bool IsUpperException(std::string_view word, const WordList& words) {
  if (word.empty()) return false;
  if (!(words.sizes & (uint64_t(1) << std::min<size_t>(word.size(), 63)))) return false;
  const std::span<const std::string> list = words.words;
  for (const std::string& item : list) {
    if (item.size() != word.size()) continue;
    size_t i = 0;
    while (i < word.size() && item[i] == Upper(word[i])) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

// Where a field's text is divided: the first part is text[0, first_end),
// the second text[second_start, end). Between them stands the one blank
// that divides them, or nothing when a part is empty.
struct Division {
  size_t first_end;
  size_t second_start;
};

// From the right: suffix words join the tail, then prefix words in front of
// the last word join it.
Division RightToLeft(std::string_view text, const DividerLists& lists) {
  size_t work_end = text.size();  // the tail is text[work_end, end)
  for (;;) {
    const size_t blank = work_end == 0 ? kNone : text.rfind(kBlank, work_end - 1);
    if (blank == kNone) return {text.size(), text.size()};  // all stays in the field
    const std::string_view word = text.substr(blank + 1, work_end - blank - 1);
    work_end = blank;
    if (IsUpperException(word, lists.suffixes)) continue;

    size_t second_start = blank + 1;
    while (work_end > 0) {
      const size_t left_blank = text.rfind(kBlank, work_end - 1);
      const size_t left_start = left_blank == kNone ? 0 : left_blank + 1;
      if (!IsUpperException(text.substr(left_start, work_end - left_start), lists.prefixes)) break;
      second_start = left_start;
      work_end = left_blank == kNone ? 0 : left_blank;
    }
    return {work_end, second_start};
  }
}

// From the left: prefix words join the head, then suffix words after the
// first word join it; the field's last word is never taken for a suffix.
Division LeftToRight(std::string_view text, const DividerLists& lists) {
  size_t work_start = 0;  // the head is text[0, work_start)
  for (;;) {
    const size_t blank = text.find(kBlank, work_start);
    if (blank == kNone) return {0, 0};  // all moves to the new field
    const std::string_view word = text.substr(work_start, blank - work_start);
    work_start = blank + 1;
    if (IsUpperException(word, lists.prefixes)) continue;

    size_t first_end = blank;
    for (;;) {
      const size_t next_blank = text.find(kBlank, work_start);
      if (next_blank == kNone) break;
      if (!IsUpperException(text.substr(work_start, next_blank - work_start), lists.suffixes))
        break;
      first_end = next_blank;
      work_start = next_blank + 1;
    }
    return {first_end, work_start};
  }
}

// The cut field without its separating comma.
std::string_view FieldText(const FieldCut& cut) {
  return cut.separated ? cut.field.substr(0, cut.field.size() - 1) : cut.field;
}

}  // namespace

FieldCut SplitAroundField(std::string_view record, int field,
                          std::vector<std::string_view>& scratch) {
  FieldCut cut;
  if (field < 1 || SplitFields(record, field, scratch) < field) return cut;
  const std::string_view text = scratch[size_t(field - 1)];
  const size_t start = size_t(text.data() - record.data());
  const size_t end = start + text.size();
  cut.found = true;
  cut.before = record.substr(0, start);
  cut.separated = end < record.size();  // SplitFields stopped at a comma
  cut.field = record.substr(start, text.size() + (cut.separated ? 1 : 0));
  cut.after = cut.separated ? record.substr(end + 1) : std::string_view();
  return cut;
}

FieldCut SplitAroundField(std::string_view record, int field) {
  std::vector<std::string_view> scratch;
  return SplitAroundField(record, field, scratch);
}

int IsException(std::string_view word, std::span<const std::string> list) {
  if (word.empty()) return 0;
  for (const std::string& item : list)
    if (item == word) return -1;
  return 0;
}

std::string_view FieldDivider::Divide(std::string_view record) {
  const FieldCut cut = SplitAroundField(record, field_, scratch_);
  if (!cut.found) return record;
  // A field that holds quotes is divided by its value, out of them, and
  // both parts are quoted again. A field without quotes holds no comma
  // either: its parts are written as they stand.
  std::string_view text = FieldText(cut);
  const bool quoted = text.find('"') != kNone;
  if (quoted) {
    UnquoteField(text, value_);
    text = value_;
  }
  const Division d = direction_ == DivideDirection::kRightToLeft ? RightToLeft(text, lists_)
                                                                 : LeftToRight(text, lists_);
  const std::string_view first = text.substr(0, d.first_end), second = text.substr(d.second_start);
  if (quoted) {
    out_.assign(cut.before);
    QuoteField(first, QuoteMode::kAlways, out_);
    out_ += ',';
    QuoteField(second, QuoteMode::kAlways, out_);
  } else {
    // The parts as they stand, each piece copied once into room made for
    // the whole record.
    const std::string_view comma = ",",
                           pieces[] = {cut.before, first, comma, second, cut.separated ? comma : "",
                                       cut.after};
    size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    out_.resize(size);
    char* to = out_.data();
    for (const std::string_view piece : pieces) {
      if (!piece.empty()) std::memcpy(to, piece.data(), piece.size());
      to += piece.size();
    }
    return out_;
  }
  if (cut.separated) {
    out_ += ',';
    out_.append(cut.after);
  }
  return out_;
}

std::string_view FieldDivider::InsertName(std::string_view record, std::string_view name) {
  const FieldCut cut = SplitAroundField(record, field_, scratch_);
  if (!cut.found) return record;
  out_.assign(cut.before);
  out_.append(cut.field);
  if (cut.separated) {
    out_.append(name);
    out_ += ',';
    out_.append(cut.after);
  } else {
    out_ += ',';
    out_.append(name);
  }
  return out_;
}

namespace {

void DivideInto(DivideDirection direction, std::string_view record, int field,
                const ExceptionLists& lists, std::string& out) {
  FieldDivider divider(direction, field, lists);
  const std::string_view divided = divider.Divide(record);
  out.assign(divided);
}

}  // namespace

void DivideRightToLeft(std::string_view record, int field, const ExceptionLists& lists,
                       std::string& out) {
  DivideInto(DivideDirection::kRightToLeft, record, field, lists, out);
}

void DivideLeftToRight(std::string_view record, int field, const ExceptionLists& lists,
                       std::string& out) {
  DivideInto(DivideDirection::kLeftToRight, record, field, lists, out);
}

std::string DivideRightToLeft(std::string_view record, int field, const ExceptionLists& lists) {
  std::string out;
  DivideRightToLeft(record, field, lists, out);
  return out;
}

std::string DivideLeftToRight(std::string_view record, int field, const ExceptionLists& lists) {
  std::string out;
  DivideLeftToRight(record, field, lists, out);
  return out;
}

void InsertFieldName(std::string_view record, int field, std::string_view name, std::string& out) {
  FieldDivider divider(DivideDirection::kRightToLeft, field, {});
  const std::string_view inserted = divider.InsertName(record, name);
  out.assign(inserted);
}

std::string InsertFieldName(std::string_view record, int field, std::string_view name) {
  std::string out;
  InsertFieldName(record, field, name, out);
  return out;
}

}  // namespace tabrook
