#pragma once
// Dividing one field of a record into two at a blank between words, with
// words of a suffix list and of a prefix list kept with their neighbours.
// Pure transforms on bytes; fields are counted from 1.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabrook {

// A record cut around one field by the delimited record rules.
struct FieldCut {
  bool found = false;       // the record has the field
  std::string_view before;  // the fields before it, each with its comma
  std::string_view field;   // the field, with its comma when a separator follows
  std::string_view after;   // what follows that comma
  bool separated = false;   // a separator follows the field (`after` may be empty)
};

FieldCut SplitAroundField(std::string_view record, int field);
// The same with the caller's buffer for the record's fields, kept between calls.
FieldCut SplitAroundField(std::string_view record, int field,
                          std::vector<std::string_view>& scratch);

// -1 when an item of the list equals the word byte for byte, else 0. An
// empty word is never an exception.
int IsException(std::string_view word, std::span<const std::string> list);

// The words that stay together when a field is divided.
struct ExceptionLists {
  std::span<const std::string> suffixes;
  std::span<const std::string> prefixes;
};

// The record with the field divided and its second part inserted as a new
// field right after it: right to left at the last blank that is not kept by
// the lists, left to right at the first. A field holding quotes is divided
// by its value, out of the quotes, and both parts are quoted again. `out`
// is replaced. A record with
// fewer fields than `field` is written as it is.
void DivideRightToLeft(std::string_view record, int field, const ExceptionLists& lists,
                       std::string& out);
void DivideLeftToRight(std::string_view record, int field, const ExceptionLists& lists,
                       std::string& out);
std::string DivideRightToLeft(std::string_view record, int field, const ExceptionLists& lists);
std::string DivideLeftToRight(std::string_view record, int field, const ExceptionLists& lists);

enum class DivideDirection { kRightToLeft = -1, kLeftToRight = 1 };

// A word list with the sizes of its words as bits (bit 63 for 63 bytes
// and more), for the words of other sizes to be passed over at once.
struct WordList {
  explicit WordList(std::span<const std::string> words = {});
  std::span<const std::string> words;
  uint64_t sizes = 0;
};

struct DividerLists {
  WordList suffixes, prefixes;
};

// Divides record after record with the buffers kept between them.
class FieldDivider {
 public:
  FieldDivider(DivideDirection direction, int field, const ExceptionLists& lists)
      : direction_(direction),
        field_(field),
        lists_{WordList(lists.suffixes), WordList(lists.prefixes)} {}
  // The divided record; the view holds until the next call.
  std::string_view Divide(std::string_view record);
  // The first record with the name inserted (see InsertFieldName).
  std::string_view InsertName(std::string_view record, std::string_view name);

 private:
  DivideDirection direction_;
  int field_;
  DividerLists lists_;
  std::vector<std::string_view> scratch_;
  std::string value_;  // the field's value out of its quotes
  std::string out_;
};

// The first record with the new field's name inserted right after the
// divided field; a record without that field is left as it is.
void InsertFieldName(std::string_view record, int field, std::string_view name, std::string& out);
std::string InsertFieldName(std::string_view record, int field, std::string_view name);

}  // namespace tabrook
