#pragma once
// Byte-string helpers for item lists ("a,b,c") and simple in-place edits.
// Texts are code page 437 bytes; the in-place helpers resize the string.

#include <span>
#include <string>
#include <string_view>

namespace tabrook {

// Position (1-based) and length of item n (1-based) of the text, items being
// separated by the first character of `delimiter`. An empty delimiter gives
// length -1 and leaves start alone; a missing item (also the empty one after a
// final delimiter) gives start = text length + 1 and length 0.
void FieldPos(std::string_view text, std::string_view delimiter, int n, int& start, int& length);

// The number of items counted from the first up to, not including, the first
// empty one ("a,,b" has 1, "" has 0). An empty delimiter gives 0.
int CountItems(std::string_view text, std::string_view delimiter);

// Every occurrence of from[0] becomes to[0]; empty from or to changes nothing.
void ReplaceChar(std::string& text, std::string_view from, std::string_view to);

// Mode 1 drops leading bytes 0-32, mode 2 trailing ones, mode 3 both; other
// modes keep everything.
void TrimBlanks(std::string& text, int mode);

// Removes every occurrence of each character of `set`.
void DeleteChars(std::string& text, std::string_view set);

// Removes every byte whose code lies from low[0] to high[0], both included.
void DeleteRange(std::string& text, std::string_view low, std::string_view high);

// a-z become A-Z; nothing else changes.
void UpperCase(std::string& text);

// Byte-by-byte comparison over the shorter length, bytes taken as signed
// values (128-255 before 0-127), a-z folded to A-Z unless exact; a prefix
// comes first. Negative, zero or positive.
int CompareStrings(std::string_view a, std::string_view b, bool exact);

// Reorders `index` (0-based positions into `strings`) so that the strings it
// refers to ascend by CompareStrings. Not stable.
void SortStrings(std::span<const std::string> strings, std::span<int> index, bool exact);

}  // namespace tabrook
