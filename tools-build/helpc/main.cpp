// Builds the help file from topic sources: one file per tag, named after
// the tag (MAIN.txt holds the topic of MAIN).
//
//   tabrook_helpc OUTPUT.HLP TOPIC.txt...
//
// Every problem is reported with the file it is in, and no output is left
// behind when there is one.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/help_file.h"
#include "tools/help_source.h"

namespace {

tabrook::Status ReadFile(const std::filesystem::path& path, std::string& bytes) {
  const tabrook::Status unread = tabrook::Failure("cannot be read");
  std::ifstream in(path, std::ios::binary);
  if (!in) return unread;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return in.bad() ? unread : tabrook::Status{};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tabrook;
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT.HLP TOPIC.txt...\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::vector<HelpTopic> topics;
  bool failed = false;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path source = argv[i];
    std::string text;
    if (const Status read = ReadFile(source, text); !read.ok()) {
      std::cerr << source.string() << ": " << read.why << "\n";
      failed = true;
      continue;
    }
    HelpTopic topic{source.stem().string(), {}};
    Status st = TopicSourceLines(text, topic.lines);
    if (st.ok()) st = CheckHelpTopic(topic);
    if (!st.ok()) {
      std::cerr << source.string() << ": " << st.why << "\n";
      failed = true;
      continue;
    }
    topics.push_back(std::move(topic));
  }
  if (failed) return 1;

  // The same sources give the same file whatever order they are named in.
  std::sort(topics.begin(), topics.end(),
            [](const HelpTopic& a, const HelpTopic& b) { return a.tag < b.tag; });
  std::string bytes;
  if (const Status st = EncodeHelpFile(topics, bytes); !st.ok()) {
    std::cerr << output.string() << ": " << st.why << "\n";
    return 1;
  }

  // Written under a temporary name and renamed, so a failed build never
  // leaves a half-written help file where the program looks for it.
  const std::filesystem::path temporary = output.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << temporary.string() << ": cannot be written\n";
      std::filesystem::remove(temporary);
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, output, error);
  if (error) {
    std::cerr << output.string() << ": " << error.message() << "\n";
    std::filesystem::remove(temporary);
    return 1;
  }
  std::cout << output.string() << ": " << topics.size() << " topics, " << bytes.size()
            << " bytes\n";
  return 0;
}
