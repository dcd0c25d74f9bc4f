#include "tools/help_file.h"

namespace tabrook {

namespace {

constexpr const char* kHeaderLabel = "Tabrook help file\r\n\x1A";
constexpr char kCr = 13, kLf = 10, kNul = 0, kCtrlZ = 26;

int16_t ReadInt16(std::string_view bytes, size_t at) {
  return int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1])) << 8);
}

int32_t ReadInt32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + i]);
  return int32_t(value);
}

void AppendInt(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
}

// Reads one line from `at` as list records are read: up to a CR, a LF right
// after it consumed, NUL dropped, a lone LF (and a CR right after it) kept
// as data, Ctrl-Z the end of the file. False when no line is left.
bool NextLine(std::string_view file, size_t& at, std::string& line) {
  line.clear();
  if (at >= file.size() || file[at] == kCtrlZ) return false;
  while (at < file.size()) {
    const char c = file[at++];
    if (c == kCr) {
      if (at < file.size() && file[at] == kLf) ++at;
      return true;
    }
    if (c == kCtrlZ) {
      at = file.size();
      return true;
    }
    if (c == kNul) continue;
    line += c;
    if (c == kLf && at < file.size() && file[at] == kCr) line += file[at++];
  }
  return true;
}

// The lines of the topic starting at the 1-based byte position.
std::vector<std::string> TopicAt(std::string_view file, int32_t position) {
  std::vector<std::string> lines;
  if (position < 1) return lines;
  size_t at = size_t(position) - 1;
  std::string line;
  while (int(lines.size()) < kHelpMaxLines && NextLine(file, at, line)) {
    if (!line.empty() && line[0] == kHelpTopicEnd) break;
    if (line.size() > size_t(kHelpLineWidth)) line.resize(kHelpLineWidth);
    lines.push_back(line);
  }
  return lines;
}

// Calls visit(key, position) for each index entry read as the help window
// reads them, until visit returns true. At least one entry is read; the
// index goes on while the bytes read so far are below its end.
template <typename Visit>
void WalkIndex(std::string_view file, Visit visit) {
  if (file.size() < size_t(kHelpHeaderBytes)) return;
  const int index_end = ReadInt16(file, kHelpIndexEndOffset);
  size_t read = kHelpHeaderBytes;
  do {
    if (read + kHelpEntryBytes > file.size()) return;
    const std::string_view key = file.substr(read, kHelpTagBytes);
    const int32_t position = ReadInt32(file, read + kHelpTagBytes);
    read += kHelpEntryBytes;
    if (visit(key, position)) return;
  } while (read < size_t(index_end < 0 ? 0 : index_end));
}

}  // namespace

std::string HelpKey(std::string_view tag) {
  std::string key(tag.substr(0, kHelpTagBytes));
  key.resize(kHelpTagBytes, ' ');
  return key;
}

Status CheckHelpTopic(const HelpTopic& topic) {
  if (topic.tag.empty()) return Failure("the tag is empty");
  if (topic.tag.size() > size_t(kHelpTagBytes))
    return Failure("the tag is longer than " + std::to_string(kHelpTagBytes) + " characters");
  if (topic.tag.back() == ' ') return Failure("the tag ends in a blank");
  if (topic.lines.size() > size_t(kHelpMaxLines))
    return Failure(std::to_string(topic.lines.size()) + " lines, more than " +
                   std::to_string(kHelpMaxLines));
  for (size_t i = 0; i < topic.lines.size(); ++i) {
    const std::string& line = topic.lines[i];
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (line.size() > size_t(kHelpLineWidth))
      return Failure(where + std::to_string(line.size()) + " characters, more than " +
                     std::to_string(kHelpLineWidth));
    if (!line.empty() && line[0] == kHelpTopicEnd) return Failure(where + "starts with byte 254");
    for (char c : line)
      if (c == kCr || c == kLf || c == kNul || c == kCtrlZ)
        return Failure(where + "holds the control byte " + std::to_string(int(uint8_t(c))));
  }
  return {};
}

Status EncodeHelpFile(const std::vector<HelpTopic>& topics, std::string& file) {
  const size_t index_end = kHelpHeaderBytes + kHelpEntryBytes * topics.size();
  if (index_end > 32767)
    return Failure("too many topics for the index: " + std::to_string(topics.size()));
  std::vector<std::string> keys;
  std::string texts;
  std::vector<uint32_t> positions;
  for (const HelpTopic& topic : topics) {
    const Status storable = CheckHelpTopic(topic);
    if (!storable.ok()) return Failure(topic.tag + ": " + storable.why);
    const std::string key = HelpKey(topic.tag);
    for (const std::string& other : keys)
      if (other == key) return Failure(topic.tag + ": the tag is given twice");
    keys.push_back(key);
    positions.push_back(uint32_t(index_end + texts.size() + 1));
    for (const std::string& line : topic.lines) texts += line + "\r\n";
    texts += std::string(1, kHelpTopicEnd) + "\r\n";
  }

  // Only the index end is read from the header; the rest names the file
  // for anyone who looks at its bytes.
  file = kHeaderLabel;
  file.resize(kHelpHeaderBytes, '\0');
  file[kHelpIndexEndOffset] = char(index_end & 0xFF);
  file[kHelpIndexEndOffset + 1] = char(index_end >> 8 & 0xFF);
  for (size_t i = 0; i < keys.size(); ++i) {
    file += keys[i];
    AppendInt(file, positions[i], 4);
  }
  file += texts;
  return {};
}

bool FindHelpTopic(std::string_view file, std::string_view tag, std::vector<std::string>& lines) {
  const std::string key = HelpKey(tag);
  bool found = false;
  WalkIndex(file, [&](std::string_view entry, int32_t position) {
    if (entry != key) return false;
    lines = TopicAt(file, position);
    found = true;
    return true;
  });
  return found;
}

std::vector<HelpTopic> DecodeHelpFile(std::string_view file) {
  std::vector<HelpTopic> topics;
  WalkIndex(file, [&](std::string_view entry, int32_t position) {
    std::string tag(entry);
    tag.erase(tag.find_last_not_of(' ') + 1);
    topics.push_back({tag, TopicAt(file, position)});
    return false;
  });
  return topics;
}

}  // namespace tabrook
