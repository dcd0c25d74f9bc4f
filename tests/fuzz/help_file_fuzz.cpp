// The help file reader on any bytes: every topic it gives fits the help
// window (55 lines of 67 bytes at most); and topics that can be stored come
// back from the encoded file exactly, each found by its tag.

#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "tools/help_file.h"

namespace tabrook::fuzz {

namespace {

void CheckFits(const std::vector<std::string>& lines) {
  FUZZ_CHECK(lines.size() <= size_t(kHelpMaxLines));
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.size() <= size_t(kHelpLineWidth));
    FUZZ_CHECK(line.empty() || line[0] != kHelpTopicEnd);
  }
}

}  // namespace

int FuzzHelpFile(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::vector<HelpTopic> decoded = DecodeHelpFile(file);
  for (const HelpTopic& topic : decoded) {
    FUZZ_CHECK(topic.tag.size() <= size_t(kHelpTagBytes));
    CheckFits(topic.lines);
    std::vector<std::string> lines;
    FUZZ_CHECK(FindHelpTopic(file, topic.tag, lines));
    CheckFits(lines);
  }
  std::vector<std::string> lines;
  if (FindHelpTopic(file, "MAIN", lines)) CheckFits(lines);

  // The same bytes as topics to store: "tag|line|line||tag|...".
  FuzzInput input(data, size);
  std::vector<HelpTopic> topics;
  std::set<std::string> keys;
  bool storable = true;
  while (!input.empty() && topics.size() < 8) {
    HelpTopic topic{std::string(input.Text('|')), {}};
    for (std::string_view line = input.Text('|'); !line.empty(); line = input.Text('|'))
      topic.lines.emplace_back(line);
    storable = storable && CheckHelpTopic(topic).ok() && keys.insert(HelpKey(topic.tag)).second;
    topics.push_back(topic);
  }
  if (!storable || topics.empty()) return 0;
  std::string encoded;
  FUZZ_CHECK(EncodeHelpFile(topics, encoded).ok());
  const std::vector<HelpTopic> back = DecodeHelpFile(encoded);
  FUZZ_CHECK(back.size() == topics.size());
  for (size_t i = 0; i < topics.size(); ++i) {
    FUZZ_CHECK(back[i].tag == topics[i].tag);
    FUZZ_CHECK(back[i].lines == topics[i].lines);
    FUZZ_CHECK(FindHelpTopic(encoded, topics[i].tag, lines));
    FUZZ_CHECK(lines == topics[i].lines);
  }
  return 0;
}

}  // namespace tabrook::fuzz
