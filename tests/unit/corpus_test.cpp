// Every operation of tabrook-run over the real lists of tests/corpus (files
// of public packages, named in tests/corpus/SOURCES): nothing is lost. The
// records that go in come out, or are moved to the .BAD file; every byte
// that an operation's settings do not name comes out as it went in; and the
// fixed records made with AutoSize, converted back with the layout saved for
// them, give back the fields. Records and fields are cut here by rules of the
// test's own, so that a fault of the program's record reader or field model
// shows as a difference.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "filters/phone_format.h"
#include "lists/delimited.h"

namespace tabrook {
namespace {

namespace fs = std::filesystem;

// The records of a list and the line end that cuts them: LF when the first
// LF in the first 64 KiB has no CR before it, else CR-LF (a record then ends
// at a CR, a LF right after it going with it). A last line without a line
// end is a record; a list that ends with its line end has no empty record
// after it.
struct Records {
  std::vector<std::string> records;
  bool lf = false;
};

Records RecordsOf(const std::string& bytes) {
  Records r;
  const size_t first_lf = bytes.substr(0, 64 << 10).find('\n');
  r.lf = first_lf != std::string::npos && (first_lf == 0 || bytes[first_lf - 1] != '\r');
  const char end = r.lf ? '\n' : '\r';
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t at = bytes.find(end, start);
    if (at == std::string::npos) {
      r.records.push_back(bytes.substr(start));
      break;
    }
    r.records.push_back(bytes.substr(start, at - start));
    start = at + 1;
    if (!r.lf && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return r;
}

// The fields of a record: cut at the commas outside quotes, each quote
// switching between outside and inside. An empty record has none.
std::vector<std::string> FieldsOf(const std::string& record) {
  std::vector<std::string> fields;
  if (record.empty()) return fields;
  bool inside = false;
  std::string field;
  for (char c : record) {
    if (c == '"') inside = !inside;
    if (c == ',' && !inside) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

std::string Joined(const std::vector<std::string>& fields, size_t from = 0) {
  std::string record;
  for (size_t i = from; i < fields.size(); ++i) record += (i > from ? "," : "") + fields[i];
  return record;
}

// A record after the first as the field-wise operations must write it: its
// first n fields changed (missing ones added empty), the fields past them
// as they stand.
std::string FieldWise(const std::string& record, size_t n,
                      const std::function<void(size_t, std::string&)>& change) {
  std::vector<std::string> fields = FieldsOf(record);
  const std::vector<std::string> surplus(fields.begin() + ptrdiff_t(std::min(n, fields.size())),
                                         fields.end());
  fields.resize(n);
  for (size_t i = 0; i < n; ++i) change(i, fields[i]);
  std::string out = Joined(fields);
  for (const std::string& field : surplus) out += "," + field;
  return out;
}

std::string Digits(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string Without(std::string text, const std::string& bytes) {
  std::erase_if(text, [&](char c) { return bytes.find(c) != std::string::npos; });
  return text;
}

std::string TrimmedBlanks(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

std::string ValueOf(const std::string& field) {
  return UnquoteField(field);
}

// The values of a combined field: both texts, with the delimiter between
// them when neither is empty.
std::string BothValues(const std::string& a, const std::string& b, const std::string& between) {
  return a.empty() || b.empty() ? a + b : a + between + b;
}

// Whether a field's value divided gives these two parts: the blank it was
// divided at stands between them; when a part is empty, that blank may have
// been at the value's edge.
bool DividedInto(const std::string& value, const std::string& first, const std::string& second) {
  if (first.empty() || second.empty())
    return value == first + second || value == first + " " + second;
  return value == first + " " + second;
}

// The figures the README's Reliability section gives.
struct Figures {
  int files = 0;
  size_t records = 0, bytes = 0;
  int runs = 0;
};

class CorpusTest : public BatchTest {
 protected:
  // The operation on a fresh copy of the list, the settings files beside it.
  BatchResult Run(const std::string& list, const std::vector<std::string>& args,
                  const Files& settings = {}) {
    for (const auto& entry : fs::directory_iterator(batch.dir())) fs::remove_all(entry.path());
    TempDir::Write(batch / "names.txt", list);
    WriteFiles(batch.dir(), settings);
    ++figures.runs;
    return Batch(batch, args);
  }
  std::string Out(const std::string& ext = "txt") const {
    return TempDir::Read(batch / ("names." + ext));
  }

  void CheckList(const std::string& list);
  void CheckEveryList();

  Figures figures;
};

// Tells whether the run's summary holds the notice of `count` things left
// out, or no such notice when it is 0.
void ExpectNotice(const BatchResult& result, const std::string& notice, size_t count) {
  if (count == 0)
    EXPECT_EQ(result.output.find(notice), std::string::npos) << result.output;
  else
    EXPECT_NE(result.output.find(notice + std::to_string(count)), std::string::npos)
        << result.output;
}

void CorpusTest::CheckList(const std::string& list) {
  const Records in = RecordsOf(list);
  ASSERT_FALSE(in.records.empty());
  const std::vector<std::string>& records = in.records;
  const std::vector<std::string> header = FieldsOf(records[0]);
  const size_t n = header.size();
  size_t longer = 0;  // records with fields past the first record's count
  for (const std::string& record : records) longer += FieldsOf(record).size() > n;
  figures.records += records.size();
  figures.bytes += list.size();

  const auto out_records = [&](const std::string& ext = "txt") {
    const Records out = RecordsOf(Out(ext));
    if (!out.records.empty()) {
      EXPECT_EQ(out.lf, in.lf) << ext << ": the line ends changed";
    }
    return out.records;
  };
  // Every record after the first as the field-wise change makes it.
  const auto field_wise = [&](const std::function<void(size_t, std::string&)>& change) {
    std::vector<std::string> expected = {records[0]};
    for (size_t i = 1; i < records.size(); ++i)
      expected.push_back(FieldWise(records[i], n, change));
    return expected;
  };

  {
    SCOPED_TRACE("verify");
    ASSERT_EQ(Run(list, {"verify"}).status, 0);
    const std::vector<std::string> kept = out_records(), bad = out_records("bad");
    EXPECT_EQ(kept.size() + bad.size(), records.size());
    // Each record is kept or moved behind its reason code, in the list's order.
    size_t k = 0, b = 0;
    for (const std::string& record : records) {
      if (k < kept.size() && kept[k] == record) {
        ++k;
      } else if (b < bad.size() && (bad[b] == "10," + record || bad[b] == "11," + record)) {
        ++b;
      } else {
        ADD_FAILURE() << "lost or changed: " << record;
        break;
      }
    }
  }
  {
    SCOPED_TRACE("header create");
    ASSERT_EQ(Run(list, {"header", "create"}).status, 0);
    std::vector<std::string> expected = records;
    std::string names;
    for (size_t i = 1; i <= n; ++i) names += (i > 1 ? "," : "") + ("Field" + std::to_string(i));
    expected.insert(expected.begin(), names);
    EXPECT_EQ(out_records(), expected);
  }
  {
    SCOPED_TRACE("header delete");
    ASSERT_EQ(Run(list, {"header", "delete"}).status, 0);
    EXPECT_EQ(out_records(), std::vector<std::string>(records.begin() + 1, records.end()));
  }
  {
    SCOPED_TRACE("header cut");
    const size_t cut = std::min<size_t>(5, list.size() - 1);
    ASSERT_EQ(Run(list, {"header", "cut", std::to_string(cut)}).status, 0);
    EXPECT_EQ(Out(), list.substr(cut));
  }
  {
    SCOPED_TRACE("literal");
    ASSERT_EQ(
        Run(list, {"literal", "--pairs", "SEMI"}, {{"SEMI.TRL", PairsBytes({"44", "59"})}}).status,
        0);
    std::string expected = list;
    std::replace(expected.begin(), expected.end(), ',', ';');
    EXPECT_EQ(Out(), expected);
  }
  {
    SCOPED_TRACE("replace in records");
    ASSERT_EQ(Run(list, {"replace", "--pairs", "E"}, {{"E.TRR", PairsBytes({"e", "E"})}}).status,
              0);
    EXPECT_EQ(out_records(), field_wise([](size_t, std::string& f) {
                std::replace(f.begin(), f.end(), 'e', 'E');
              }));
  }
  {
    SCOPED_TRACE("replace in one field");
    ASSERT_EQ(
        Run(list, {"replace", "--pairs", "O", "--field", "1"}, {{"O.TRF", PairsBytes({"0", "O"})}})
            .status,
        0);
    EXPECT_EQ(out_records(), field_wise([](size_t i, std::string& f) {
                if (i == 0) std::replace(f.begin(), f.end(), '0', 'O');
              }));
  }
  {
    SCOPED_TRACE("filter records");
    const Files settings = {
        {"TRIM.FLR", SettingsBytes({"*DISABLED*", "Both", "Strip Periods", "*DISABLED*"})}};
    ASSERT_EQ(Run(list, {"filter", "--settings", "TRIM"}, settings).status, 0);
    EXPECT_EQ(out_records(),
              field_wise([](size_t, std::string& f) { f = Without(TrimmedBlanks(f), "."); }));
  }
  if (n >= 2) {
    SCOPED_TRACE("filter one field");
    const Files settings = {
        {"QUOTES.FLF", SettingsBytes({"Quotes Only", "*DISABLED*", "*DISABLED*", "*DISABLED*"})}};
    ASSERT_EQ(Run(list, {"filter", "--settings", "QUOTES", "--field", "2"}, settings).status, 0);
    EXPECT_EQ(out_records(), field_wise([](size_t i, std::string& f) {
                if (i == 1) f = Without(f, "\"");
              }));
  }
  for (const bool extension : {true, false}) {
    SCOPED_TRACE(extension ? "phone with an extension" : "phone without an extension");
    std::string format =
        std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker;
    if (extension) format += std::string(" x") + kExtensionMarker;
    const BatchResult result = Run(list, {"phone", "--settings", "TEL", "--field", "1"},
                                   {{"TEL.FLP", SettingsBytes({format, "Hard Format"})}});
    ASSERT_EQ(result.status, 0);
    const std::vector<std::string> out = out_records();
    ASSERT_EQ(out.size(), records.size());
    EXPECT_EQ(out[0], records[0]);
    size_t left = 0;
    for (size_t i = 1; i < records.size(); ++i) {
      // Every digit stays but a leading long-distance 1; a number with
      // more digits than the layout has room for is left as it was.
      const std::string field = FieldsOf(records[i]).empty() ? "" : FieldsOf(records[i])[0];
      const std::vector<std::string> got = FieldsOf(out[i]);
      const std::string written = got.empty() ? "" : got[0];
      std::string digits = Digits(field);
      if (digits.starts_with('1')) digits.erase(0, 1);
      const bool area = digits.size() >= 10 || (digits.size() >= 2 && (digits[1] <= '1'));
      const bool kept = !extension && digits.size() > (area ? 10u : 7u);
      left += kept;
      EXPECT_EQ(out[i], FieldWise(records[i], n,
                                  [&](size_t k, std::string& f) {
                                    if (k == 0 && !kept) f = written;
                                  }))
          << records[i];
      EXPECT_EQ(Digits(written), kept ? Digits(field) : digits) << records[i];
    }
    ExpectNotice(result, "Numbers left as they were (extra digits): ", left);
  }
  if (n >= 2) {
    SCOPED_TRACE("combine");
    ASSERT_EQ(Run(list, {"combine", "--constant", "1", "--mobile", "2"}).status, 0);
    const std::vector<std::string> out = out_records();
    ASSERT_EQ(out.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      const std::vector<std::string> fields = FieldsOf(records[i]);
      if (fields.size() < 2) {
        EXPECT_EQ(out[i], records[i]);
        continue;
      }
      const std::vector<std::string> got = FieldsOf(out[i]);
      ASSERT_FALSE(got.empty()) << records[i];
      EXPECT_EQ(ValueOf(got[0]), BothValues(ValueOf(fields[0]), ValueOf(fields[1]), " "))
          << records[i];
      EXPECT_EQ(Joined(got, 1), Joined(fields, 2)) << records[i];
    }
  }
  {
    SCOPED_TRACE("divide");
    const Files settings = {
        {"PARTS.DIV", SettingsBytes({"Part2", "Rt to Left", "*DISABLED*", "*DISABLED*"})}};
    ASSERT_EQ(Run(list, {"divide", "--settings", "PARTS", "--field", "1"}, settings).status, 0);
    const std::vector<std::string> out = out_records();
    ASSERT_EQ(out.size(), records.size());
    std::vector<std::string> named = header;
    named.insert(named.begin() + 1, "Part2");
    EXPECT_EQ(out[0], Joined(named));
    for (size_t i = 1; i < records.size(); ++i) {
      const std::vector<std::string> fields = FieldsOf(records[i]);
      if (fields.empty()) {
        EXPECT_EQ(out[i], records[i]);
        continue;
      }
      const std::vector<std::string> got = FieldsOf(out[i]);
      ASSERT_GE(got.size(), 2u) << records[i];
      EXPECT_TRUE(DividedInto(ValueOf(fields[0]), ValueOf(got[0]), ValueOf(got[1])))
          << records[i] << " -> " << out[i];
      EXPECT_EQ(Joined(got, 2), Joined(fields, 1)) << records[i];
    }
  }
  {
    SCOPED_TRACE("to fixed and back");
    const BatchResult fixed =
        Run(list, {"to-fixed", "--autosize", "--include-header", "--save-format", "BACK"});
    ASSERT_EQ(fixed.status, 0) << fixed.output;
    const std::vector<std::string> out = out_records();
    ASSERT_EQ(out.size(), records.size());
    std::vector<size_t> widths(n, 0);
    for (const std::string& record : records) {
      const std::vector<std::string> fields = FieldsOf(record);
      for (size_t k = 0; k < n && k < fields.size(); ++k)
        widths[k] = std::max(widths[k], ValueOf(fields[k]).size());
    }
    size_t length = 0;
    for (size_t w : widths) length += w;
    for (const std::string& record : out) EXPECT_EQ(record.size(), length);
    ExpectNotice(fixed, "Records cut (fields past the layout): ", longer);

    // The way back with the saved layout, on the fixed list the run made.
    const std::string fixed_list = Out();
    const Files layout = {{"BACK.FMT", TempDir::Read(batch / "BACK.FMT")}};
    const BatchResult back = Run(fixed_list, {"to-delimited", "--format", "BACK"}, layout);
    ASSERT_EQ(back.status, 0) << back.output;
    const std::vector<std::string> delimited = out_records();
    ASSERT_EQ(delimited.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      // A field of width 0 is empty in every record and has no column.
      const std::vector<std::string> fields = FieldsOf(records[i]);
      std::vector<std::string> expected, got;
      for (size_t k = 0; k < n; ++k) {
        if (widths[k] == 0) continue;
        std::string value = k < fields.size() ? ValueOf(fields[k]) : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
        expected.push_back(value);
      }
      for (const std::string& field : FieldsOf(delimited[i])) got.push_back(ValueOf(field));
      EXPECT_EQ(got, expected) << records[i];
    }
  }
}

void CorpusTest::CheckEveryList() {
  std::vector<fs::path> lists;
  for (const auto& entry : fs::recursive_directory_iterator(TABROOK_CORPUS_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".csv")
      lists.push_back(entry.path());
  std::sort(lists.begin(), lists.end());
  ASSERT_GE(lists.size(), 10u);
  for (const fs::path& path : lists) {
    SCOPED_TRACE(path.lexically_relative(TABROOK_CORPUS_DIR).string());
    CheckList(TempDir::Read(path.string()));
    ++figures.files;
  }
  std::printf("corpus: %d files, %zu records, %zu bytes, %d runs\n", figures.files, figures.records,
              figures.bytes, figures.runs);
}

TEST_F(CorpusTest, EveryOperationOverEveryRealListLosesNothing) {
  CheckEveryList();
}

// The same with the records after the first shared out to worker threads
// in small batches, as a large list's are.
TEST_F(CorpusTest, OnWorkerThreadsToo) {
  const RunParallelism saved = RunParallel();
  RunParallel().threads = 3;
  RunParallel().min_list_bytes = 0;
  RunParallel().batch_bytes = 1024;
  CheckEveryList();
  RunParallel() = saved;
}

}  // namespace
}  // namespace tabrook
