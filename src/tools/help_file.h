#pragma once
// The help file: a 40-byte header whose bytes 24-25 hold the end of the
// index, 30-byte index entries (the tag padded with blanks to 26 bytes and
// the 1-based position of its topic), then the topics as CR-LF lines, each
// closed by a line starting with byte 254. Integers are little-endian.
// Encoding and decoding work on bytes in memory, so the build tool and the
// help window share one definition of the format.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tabrook {

constexpr int kHelpHeaderBytes = 40;
constexpr int kHelpIndexEndOffset = 24;
constexpr int kHelpEntryBytes = 30;
constexpr int kHelpTagBytes = 26;
constexpr int kHelpMaxLines = 55;
constexpr int kHelpLineWidth = 67;
constexpr char kHelpTopicEnd = char(254);

struct HelpTopic {
  std::string tag;                 // as the program spells it
  std::vector<std::string> lines;  // code page 437 bytes, no line ends
};

// The 26-byte index key of a tag: cut to 26 bytes or padded with blanks.
std::string HelpKey(std::string_view tag);

// Whether a topic can be stored, or why not: an empty or over-long tag, more
// than 55 lines, a line wider than 67 bytes, or a byte that would end a line
// or the topic early (CR, LF, NUL, Ctrl-Z, 254 in front).
Status CheckHelpTopic(const HelpTopic& topic);

// The bytes of a help file holding the topics in the order given, into
// `file`. Fails, naming the tag, when a topic cannot be stored or two tags
// share a key, and when the index outgrows its 16-bit end.
Status EncodeHelpFile(const std::vector<HelpTopic>& topics, std::string& file);

// Looks the tag up in the bytes of a help file. True when the index holds
// its key; the topic's lines then go into `lines` (at most 55, each cut to
// 67 bytes; a topic without its closing line ends with the file).
bool FindHelpTopic(std::string_view file, std::string_view tag, std::vector<std::string>& lines);

// Every topic the index names, in index order (for checking a built file).
std::vector<HelpTopic> DecodeHelpFile(std::string_view file);

}  // namespace tabrook
