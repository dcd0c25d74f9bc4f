// The fast paths of the streaming code against plain byte-by-byte readings
// of the same rules, on long random texts where special bytes fall inside,
// across and between the chunks and blocks that the fast paths work in.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "convert/fixed_record.h"
#include "convert/literal_bytes.h"
#include "convert/ruler_marks.h"
#include "convert/search_replace.h"
#include "fields/combine_fields.h"
#include "fields/divide_fields.h"
#include "filters/field_filter.h"
#include "filters/phone_format.h"
#include "filters/phone_number.h"
#include "filters/record_rewrite.h"
#include "lists/clean_scan.h"
#include "lists/delimited.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "platform/utf8_text.h"
#include "temp_dir.h"

namespace tabrook {
namespace {

// Random bytes drawn from `alphabet`, with long plain stretches between the
// special ones so that clean chunks and dirty ones both occur.
std::string RandomText(std::mt19937& rnd, size_t size, std::string_view alphabet) {
  std::string text;
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), plain(0, 40);
  while (text.size() < size) {
    text.append(plain(rnd), 'a' + char(text.size() % 26));
    text += alphabet[pick(rnd)];
  }
  return text;
}

// The record rules read one byte at a time: a LF list when the first LF
// in the first 64 KiB has no CR before it.
std::vector<std::string> RecordsByteByByte(std::string_view bytes) {
  std::vector<std::string> records;
  std::string record;
  bool in_record = false, after_lf = false;
  const size_t first_lf = bytes.substr(0, 64 * 1024).find('\n');
  const bool lf_list =
      first_lf != std::string_view::npos && (first_lf == 0 || bytes[first_lf - 1] != '\r');
  const size_t mark = bytes.find_last_not_of('\x1A') + 1;  // the end mark: Ctrl-Z to the end
  for (size_t i = 0; i < mark; ++i) {
    const char c = bytes[i];
    in_record = true;
    if (lf_list ? c == '\n' : c == '\r' && !after_lf) {
      records.push_back(record);
      record.clear();
      in_record = after_lf = false;
      if (!lf_list && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    after_lf = c == '\n';  // a CR kept as data ends the LF's effect
    record += c;
  }
  if (in_record) records.push_back(record);
  return records;
}

TEST(FastPathsTest, RecordsReadInBlocksAreTheRecordsOfTheRules) {
  std::mt19937 rnd(7);
  TempDir dir;
  const std::string path = dir / "list.txt";
  for (const std::string_view alphabet :
       {std::string_view("\r\n,\r\n"), std::string_view("\r\n\r\n\n\r\0,", 9),
        std::string_view("\r\n\r\n\r\n\r\n\x1A", 9), std::string_view("\n\n\n\r\x1A\0,", 7)}) {
    for (int round = 0; round < 20; ++round) {
      const std::string bytes = RandomText(rnd, 6000, alphabet);
      TempDir::Write(path, bytes);
      const std::vector<std::string> expected = RecordsByteByByte(bytes);
      for (size_t block : {size_t(33), size_t(64), size_t(100), size_t(4096)}) {
        RecordReader reader(block);
        ASSERT_TRUE(reader.Open(path).ok());
        std::vector<std::string> got;
        std::string_view record;
        while (reader.ReadRecord(record)) got.emplace_back(record);
        ASSERT_TRUE(reader.Close().ok());
        ASSERT_EQ(got, expected) << "block " << block << ", round " << round;

        // The same taken in bulk where the records are plain, each take
        // counting its records, and one by one elsewhere.
        ASSERT_TRUE(reader.Open(path).ok());
        const bool lf = reader.line_end() == LineEnd::kLf;
        got.clear();
        for (;;) {
          int64_t records = 0;
          const std::string_view taken = reader.TakePlainRecords(block, &records);
          if (taken.empty()) {
            if (!reader.ReadRecord(record)) break;
            got.emplace_back(record);
            continue;
          }
          const size_t before = got.size();
          for (size_t start = 0; start < taken.size();) {
            const size_t stop = taken.find(lf ? '\n' : '\r', start);
            got.emplace_back(taken.substr(start, stop - start));
            start = stop + 1 + (!lf && stop + 1 < taken.size() && taken[stop + 1] == '\n');
          }
          ASSERT_EQ(records, int64_t(got.size() - before));
        }
        ASSERT_TRUE(reader.Close().ok());
        ASSERT_EQ(got, expected) << "in bulk, block " << block << ", round " << round;
      }
    }
  }
}

// How far the bytes are clean and how many record ends they hold, one byte
// at a time.
CleanRun CleanByteByByte(std::string_view bytes, size_t from, size_t limit, bool crlf) {
  CleanRun run;
  size_t p = from;
  for (; p < limit; ++p) {
    const char c = bytes[p];
    if (c == '\x1A' || (crlf && c == '\n' && bytes[p - 1] != '\r')) break;
    run.ends += c == (crlf ? '\r' : '\n');
  }
  run.end = p;
  return run;
}

TEST(FastPathsTest, TheCleanScanStopsAtTheFirstSpecialByteAndCountsTheRecordEnds) {
  std::mt19937 rnd(11);
  for (const bool crlf : {true, false}) {
    for (const std::string_view alphabet :
         {std::string_view("\r\n\r\n,"), std::string_view("\r\n\r\n\r\n\x1A\0", 8),
          std::string_view("\n\r\n\r\n\r\n\r\n\n")}) {
      for (int round = 0; round < 200; ++round) {
        const std::string bytes = RandomText(rnd, 1 + rnd() % 3000, alphabet);
        const size_t from = 1 + rnd() % std::min<size_t>(bytes.size(), 70);
        const size_t limit = from + rnd() % (bytes.size() - from + 1);
        const CleanRun expected = CleanByteByByte(bytes, from, limit, crlf);
        for (const auto scan : {ScanClean, ScanCleanPlain}) {
          const CleanRun got = scan(bytes.data(), from, limit, crlf);
          ASSERT_EQ(got.end, expected.end) << "round " << round << ", from " << from;
          ASSERT_EQ(got.ends, expected.ends) << "round " << round << ", from " << from;
        }
      }
    }
  }
}

// The field rules read one byte at a time: a quote switches in and out of
// quotes, a comma outside quotes separates.
std::vector<std::string_view> FieldsByteByByte(std::string_view record) {
  std::vector<std::string_view> fields;
  if (record.empty()) return fields;
  bool inside = false;
  size_t start = 0;
  for (size_t p = 0; p < record.size(); ++p) {
    if (record[p] == '"') {
      inside = !inside;
    } else if (record[p] == ',' && !inside) {
      fields.push_back(record.substr(start, p - start));
      start = p + 1;
    }
  }
  fields.push_back(record.substr(start));
  return fields;
}

// A field's value: its quotes out, a doubled one inside quotes giving one.
std::string UnquotedByteByByte(std::string_view field) {
  std::string value;
  bool inside = false;
  for (size_t p = 0; p < field.size(); ++p) {
    if (field[p] != '"') {
      value += field[p];
    } else if (inside && p + 1 < field.size() && field[p + 1] == '"') {
      value += '"';
      ++p;
    } else {
      inside = !inside;
    }
  }
  return value;
}

TEST(FastPathsTest, FieldsCountedAndSplitAsTheRulesSay) {
  std::mt19937 rnd(11);
  for (int round = 0; round < 2000; ++round) {
    std::uniform_int_distribution<size_t> length(0, 200);
    const std::string record = RandomText(rnd, length(rnd), ",,,\"\" ").substr(0, length(rnd));
    const std::vector<std::string_view> expected = FieldsByteByByte(record);
    ASSERT_EQ(CountFields(record), int(expected.size())) << record;
    for (int n : {1, 3, int(expected.size()), int(expected.size()) + 2}) {
      std::vector<std::string_view> fields;
      const int filled = SplitFields(record, n, fields);
      ASSERT_EQ(filled, std::min<int>(n, int(expected.size()))) << record;
      for (int i = 0; i < n; ++i) {
        // The last element of a full array holds its field only: the rest is dropped.
        const std::string_view want = size_t(i) < expected.size() ? expected[size_t(i)] : "";
        ASSERT_EQ(fields[size_t(i)], want) << record << " n " << n << " i " << i;
      }
    }
  }
}

// Delimited records placed in their columns against a plain reading: the
// fields split byte by byte, their quotes taken out (a doubled one inside
// quotes gives one), cut to the width before a UTF-8 character or padded;
// one builder for many records, longer and shorter, as a run reuses it.
TEST(FastPathsTest, DelimitedRecordsPlacedInTheirColumnsAsTheRulesSay) {
  std::mt19937 rnd(17);
  std::uniform_int_distribution<int> width(0, 12), count(1, 6);
  std::uniform_int_distribution<size_t> length(0, 90);
  for (int layout = 0; layout < 60; ++layout) {
    std::vector<int> widths;
    std::vector<bool> capped;
    for (int k = count(rnd); k > 0; --k) {
      widths.push_back(width(rnd));
      capped.push_back(rnd() % 2 == 0);
    }
    const bool utf8 = layout % 2 == 0;
    FixedRecordBuilder builder(widths, utf8, capped);
    for (int round = 0; round < 40; ++round) {
      const std::string record =
          RandomText(rnd, 90, ",,\"\"\" \xC3\xA9\xE6\x97\xA5").substr(0, length(rnd));
      const std::vector<std::string_view> fields = FieldsByteByByte(record);
      std::string expected;
      int characters = 0, cut_capped = 0;
      for (size_t i = 0; i < widths.size(); ++i) {
        const size_t w = size_t(widths[i]);
        const std::string value = i < fields.size() ? UnquotedByteByByte(fields[i]) : "";
        size_t take = std::min(w, value.size());
        if (utf8 && take < value.size()) {
          const size_t whole = Utf8CutLength(value, take);
          characters += whole < take;
          take = whole;
        }
        cut_capped += w > 0 && capped[i] && value.size() > w;  // a width of 0 leaves it out
        expected += value.substr(0, take);
        expected.append(w - take, ' ');
      }
      ASSERT_EQ(builder.Build(record), expected) << record;
      ASSERT_EQ(builder.cut(), fields.size() > widths.size()) << record;
      ASSERT_EQ(builder.cut_characters(), characters) << record;
      ASSERT_EQ(builder.cut_capped(), cut_capped) << record;
    }
  }
}

// Two fields combined against a plain reading: every field split byte by
// byte, the two joined (by their values, quoted, when either holds a
// quote), the mobile one taken out and all joined again.
TEST(FastPathsTest, FieldsCombinedAsTheRulesSay) {
  std::mt19937 rnd(19);
  std::uniform_int_distribution<size_t> length(0, 60);
  // One combiner for each set-up, kept from record to record as a run keeps it.
  std::map<std::tuple<int, int, std::string>, FieldCombiner> combiners;
  for (int round = 0; round < 400; ++round) {
    const std::string record = RandomText(rnd, 60, ",,,\"\" ").substr(0, length(rnd));
    const std::vector<std::string_view> fields = FieldsByteByByte(record);
    for (int constant = 1; constant <= 5; ++constant)
      for (int mobile = 1; mobile <= 5; ++mobile)
        for (const std::string delimiter : {" ", ""}) {
          std::string expected = record;
          if (constant != mobile && fields.size() >= size_t(std::max(constant, mobile))) {
            std::vector<std::string> out(fields.begin(), fields.end());
            const std::string& c = out[size_t(constant - 1)];
            const std::string& m = out[size_t(mobile - 1)];
            const bool quoted = (c + m).find('"') != std::string::npos;
            const std::string c_value = quoted ? UnquotedByteByByte(c) : c;
            const std::string m_value = quoted ? UnquotedByteByByte(m) : m;
            std::string value = c_value;
            if (!c_value.empty() && !m_value.empty()) value += delimiter;
            value += m_value;
            out[size_t(constant - 1)] = quoted ? QuoteField(value, QuoteMode::kAlways) : value;
            out.erase(out.begin() + (mobile - 1));
            expected.clear();
            for (size_t k = 0; k < out.size(); ++k) expected += (k > 0 ? "," : "") + out[k];
          }
          FieldCombiner& combiner =
              combiners.try_emplace({constant, mobile, delimiter}, constant, mobile, delimiter)
                  .first->second;
          ASSERT_EQ(combiner.Combine(record), expected)
              << record << " constant " << constant << " mobile " << mobile;
        }
  }
}

// Where a field's text is divided, read word by word: the words between
// blanks (empty ones where blanks stand together), an exception the word
// upper-cased equal to an item of its list. Right to left the last word
// that is no suffix starts the second part with the prefixes before it;
// left to right the first part ends with the first word that is no prefix
// and the suffixes after it, never the field's last word.
std::pair<size_t, size_t> DivisionWordByWord(std::string_view text, bool right_to_left,
                                             const std::vector<std::string>& suffixes,
                                             const std::vector<std::string>& prefixes) {
  std::vector<std::pair<size_t, size_t>> words;  // begin, end
  for (size_t start = 0;;) {
    const size_t blank = std::min(text.find(' ', start), text.size());
    words.emplace_back(start, blank);
    if (blank == text.size()) break;
    start = blank + 1;
  }
  const auto is = [&](size_t k, const std::vector<std::string>& list) {
    std::string word(text.substr(words[k].first, words[k].second - words[k].first));
    for (char& c : word) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return !word.empty() && std::find(list.begin(), list.end(), word) != list.end();
  };
  const size_t last = words.size() - 1;
  if (right_to_left) {
    for (size_t j = last; j >= 1; --j) {
      if (is(j, suffixes)) continue;
      size_t second = words[j].first, k = j;
      while (k > 0 && is(k - 1, prefixes)) second = words[--k].first;
      return {k > 0 ? words[k - 1].second : 0, second};
    }
    return {text.size(), text.size()};
  }
  for (size_t j = 0; j < last; ++j) {
    if (is(j, prefixes)) continue;
    size_t k = j;
    while (k + 1 < last && is(k + 1, suffixes)) ++k;
    return {words[k].second, words[k + 1].first};
  }
  return {0, 0};
}

// A field divided against the plain reading: the record split byte by
// byte, the field's value out of its quotes when it holds one, divided
// word by word, the parts quoted again or as they stand, and all joined;
// with words of the lists in any case, of sizes the lists have and have
// not (one far longer than a usual word), and one divider for each set-up
// kept from record to record.
TEST(FastPathsTest, FieldsDividedAsTheWordsSay) {
  const std::string long_suffix(70, 'Q'), long_prefix(64, 'P');
  const std::vector<std::string> suffixes = {"JR.", "SR.", "II", long_suffix};
  const std::vector<std::string> prefixes = {"VAN", "DE", "LA", long_prefix};
  const std::vector<std::string> words = {"van",       "De",  "la",    "Jr.", "sr.",
                                          "ii",        "II",  "Ann",   "Lee", "",
                                          "x",         "q",   "Smith", "DEL", std::string(70, 'q'),
                                          long_prefix, "J,R", "\"a\""};
  std::mt19937 rnd(41);
  std::uniform_int_distribution<size_t> pick(0, words.size() - 1), count(0, 6), fields(1, 4);
  for (const bool right_to_left : {true, false}) {
    for (int field = 1; field <= 3; ++field) {
      FieldDivider divider(
          right_to_left ? DivideDirection::kRightToLeft : DivideDirection::kLeftToRight, field,
          {suffixes, prefixes});
      for (int round = 0; round < 400; ++round) {
        std::vector<std::string> split;
        for (size_t k = fields(rnd); k > 0; --k) {
          std::string text;
          for (size_t n = count(rnd); n > 0; --n)
            text += (text.empty() ? "" : " ") + words[pick(rnd)];
          if (round % 3 == 0) text += "  ";
          if (text.find_first_of(",\"") != std::string::npos || round % 5 == 0)
            text = QuoteField(text, QuoteMode::kAlways);
          split.push_back(text);
        }
        std::string record;
        for (const std::string& text : split) record += (record.empty() ? "" : ",") + text;
        // The record as the byte-by-byte split reads it.
        const std::vector<std::string_view> read = FieldsByteByByte(record);
        std::string expected = record;
        if (read.size() >= size_t(field)) {
          const std::string_view text = read[size_t(field - 1)];
          const bool quoted = text.find('"') != std::string_view::npos;
          const std::string value = quoted ? UnquotedByteByByte(text) : std::string(text);
          const auto [first_end, second_start] =
              DivisionWordByWord(value, right_to_left, suffixes, prefixes);
          const auto part = [&](std::string_view of) {
            return quoted ? QuoteField(of, QuoteMode::kAlways) : std::string(of);
          };
          expected.clear();
          for (size_t k = 0; k < read.size(); ++k) {
            if (k > 0) expected += ',';
            if (k + 1 == size_t(field))
              expected += part(std::string_view(value).substr(0, first_end)) + "," +
                          part(std::string_view(value).substr(second_start));
            else
              expected += read[k];
          }
        }
        ASSERT_EQ(divider.Divide(record), expected)
            << record << (right_to_left ? " right to left" : " left to right") << " field "
            << field;
      }
    }
  }
}

// A number formatted piece by piece: the digits pulled out, a leading 1
// dropped, the area code taken by the count or the middle digit, the parts
// poured into the format; false (and the field as it was) when the format
// has no place for its extension digits.
bool PhonePieceByPiece(const std::string& field, const PhoneFormat& format, bool hard,
                       std::string& expected) {
  std::string all;
  for (const char c : field)
    if (c >= '0' && c <= '9') all += c;
  std::string rest = all.starts_with('1') ? all.substr(1) : all;
  std::string area;
  if (rest.size() >= 10 || (rest.size() >= 2 && (rest[1] == '0' || rest[1] == '1'))) {
    area = rest.substr(0, 3);
    rest.erase(0, 3);
  }
  const std::string prefix = rest.substr(0, 3);
  const std::string suffix = rest.substr(std::min<size_t>(3, rest.size()), 4);
  const std::string extension = rest.substr(std::min<size_t>(7, rest.size()));
  const auto padded = [](std::string part, size_t width) {
    part.resize(std::max(part.size(), width), ' ');
    return part;
  };
  const auto piece = [&](const std::string& of, char marker, const std::string& part,
                         size_t width) {
    const size_t at = std::min(of.find(marker), of.size());
    return of.substr(0, at) + padded(part, width) + of.substr(std::min(at + 1, of.size()));
  };
  expected.clear();
  if (!extension.empty() && format.extension.empty()) {
    expected = field;
    return false;
  }
  if (!format.area.empty() && (hard || !area.empty()))
    expected += piece(format.area, kAreaMarker, area, 3);
  if (format.has_prefix_suffix() && (hard || !prefix.empty() || !suffix.empty()))
    expected += padded(prefix, 3) + format.separator + padded(suffix, 4);
  if (!format.extension.empty() && (hard || !extension.empty()))
    expected += piece(format.extension, kExtensionMarker, extension, 0);
  return true;
}

// The six kinds of format.
std::vector<std::string> PhoneFormatTexts() {
  const std::string a(1, kAreaMarker), p(1, kPrefixMarker), s(1, kSuffixMarker),
      x(1, kExtensionMarker);
  return {"(" + a + ") " + p + "-" + s + " x" + x,
          a + "." + p + s,
          p + " - " + s,
          a,
          x + "#",
          p + s + " ext " + x};
}

// Telephone numbers formatted against the plain reading, into each kind of
// format, hard and soft, with one pair of buffers for all.
TEST(FastPathsTest, PhoneNumbersFormattedAsThePiecesSay) {
  std::mt19937 rnd(23);
  std::uniform_int_distribution<size_t> length(0, 20);
  std::string out;
  for (const std::string& text : PhoneFormatTexts()) {
    PhoneFormat format;
    ASSERT_TRUE(ValidatePhoneFormat(text, format)) << text;
    for (int round = 0; round < 300; ++round) {
      const std::string field = RandomText(rnd, 20, "0123456789119-. ()x").substr(0, length(rnd));
      for (const bool hard : {true, false}) {
        std::string expected;
        const bool fits = PhonePieceByPiece(field, format, hard, expected);
        ASSERT_EQ(FormatPhone(hard ? 1 : 2, field, format, out), fits) << field;
        ASSERT_EQ(out, expected) << text << " | " << field << (hard ? " hard" : " soft");
      }
    }
  }
}

// The same with one writer for each format and style kept from number to
// number, as a run keeps it, for fields of every size up to some far longer
// than a usual number, dense with digits or with few.
TEST(FastPathsTest, APhoneWriterKeptForARunFormatsAsThePiecesSay) {
  std::mt19937 rnd(31);
  std::uniform_int_distribution<size_t> length(0, 300);
  for (const std::string& text : PhoneFormatTexts()) {
    PhoneFormat format;
    ASSERT_TRUE(ValidatePhoneFormat(text, format)) << text;
    for (const bool hard : {true, false}) {
      PhoneWriter writer(hard ? 1 : 2, format);
      std::string out;
      for (int round = 0; round < 400; ++round) {
        const std::string_view bytes = round % 2 ? "0123456789119-. ()x" : "1-. ()xabc,\"";
        const size_t size = round % 3 ? length(rnd) % 24 : length(rnd);
        const std::string field = RandomText(rnd, size, bytes).substr(0, size);
        std::string expected;
        const bool fits = PhonePieceByPiece(field, format, hard, expected);
        ASSERT_EQ(writer.Write(field, out), fits) << field;
        ASSERT_EQ(out, expected) << text << " | " << field << (hard ? " hard" : " soft");
      }
    }
  }
}

// Fixed records of padded values with commas, quotes and line-end bytes
// here and there, cut into fields of random widths: each value is its
// columns without the blanks at its end, quoted as the mode says.
TEST(FastPathsTest, FixedRecordsGiveTheirTrimmedValuesQuotedAsNeeded) {
  std::mt19937 rnd(13);
  std::uniform_int_distribution<int> width(1, 30), pad(0, 25);
  std::uniform_int_distribution<size_t> pick(0, 3);
  std::string buffer;  // reused as a run reuses it, longer records first or not
  for (int round = 0; round < 3000; ++round) {
    FieldTable table;
    std::string record;
    const int fields = 1 + round % 7;
    for (int k = 0; k < fields; ++k) {
      const int w = width(rnd);
      table.push_back({int(record.size()) + 1, w});
      std::string value;
      // Some records hold no quote and no line-end byte, so that the plain
      // path is taken: without commas, and dense with commas and blanks
      // up to values that fill their widths.
      if (round % 4 == 0) {
        value = RandomText(rnd, size_t(w), "xyz").substr(0, size_t(w));
      } else if (round % 2 == 1) {
        const std::string_view bytes = pick(rnd) < 2 ? "ab a" : "a,, ";
        for (int i = 0; i < w; ++i) value += bytes[pick(rnd)];
      } else {
        value = RandomText(rnd, size_t(w), ",\"\r\n ").substr(0, size_t(w));
      }
      if (k % 2 == 0) value.resize(size_t(std::max(0, w - pad(rnd))));
      value.resize(size_t(w), ' ');
      record += value;
    }
    record.resize(record.size() - std::min(record.size(), size_t(round % 3)));  // short ones too
    for (const QuoteMode mode : {QuoteMode::kNeeded, QuoteMode::kAlways}) {
      std::string expected;
      for (size_t k = 0; k < table.size(); ++k) {
        if (k > 0) expected += ',';
        const size_t start = size_t(table[k].start - 1);
        std::string value =
            start < record.size() ? record.substr(start, size_t(table[k].length)) : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
        QuoteField(value, mode, expected);
      }
      ASSERT_EQ(BuildDelimitedRecord(record, table, mode, buffer), expected) << record;
    }
  }
}

TEST(FastPathsTest, LiteralTranslationCopiesRunsAndFindsEveryPair) {
  // One first byte (16 bytes at a time, then memchr) and several (the
  // table), across block ends; replacements longer than their sequence fill
  // the room the translator asks for.
  const std::vector<TranslatePairs> pair_sets = {
      {{"\r\n", "\n"}}, {{"\r\n", "\n"}, {"ab", "X"}, {",", ";;"}}, {{"\r", ""}}, {{"\r", "[CR]"}},
      {{"b", "bbb"}},
  };
  std::mt19937 rnd(3);
  for (const TranslatePairs& pairs : pair_sets) {
    const LiteralTranslator translator(pairs);
    for (int round = 0; round < 50; ++round) {
      std::string text = RandomText(rnd, 3000, "\r\n\r,b");
      std::string expected = text;
      PreviewLiteral(expected, pairs);
      std::string out;
      for (size_t at = 0; at < text.size();) {
        const std::string_view block = std::string_view(text).substr(at, 2048);
        at += translator.Translate(block, at + block.size() == text.size(), out);
      }
      ASSERT_EQ(out, expected);
    }
  }
}

TEST(FastPathsTest, PairsMayMatchOnlyClearsTextsWherePairsFindNothing) {
  const TranslatePairs plain = {{"St.", "Street"}, {"Ave", "Avenue"}};
  EXPECT_FALSE(PairsMayMatch("12 Main Rd,Springfield", plain));
  EXPECT_TRUE(PairsMayMatch("12 Main St.,Springfield", plain));
  EXPECT_TRUE(PairsMayMatch("2nd Ave", plain));
  // Anchors are no text of their own; an empty field can match "^^".
  EXPECT_FALSE(PairsMayMatch("Sir John", {{"^Mr^", "Mister"}}));
  EXPECT_TRUE(PairsMayMatch("x,Mr,y", {{"^Mr^", "Mister"}}));
  EXPECT_TRUE(PairsMayMatch("anything", {{"^^", "(none)"}}));
  EXPECT_FALSE(PairsMayMatch("no caret", {{"^", "!"}}));
  EXPECT_TRUE(PairsMayMatch("a^b", {{"^", "!"}}));
  // Whatever PairsMayMatch clears, the replacement leaves as it was.
  std::mt19937 rnd(5);
  const TranslatePairs pairs = {{"ab", "Q"}, {"^c", "D"}, {"b^", ""}};
  std::string mask;
  for (int round = 0; round < 500; ++round) {
    std::string field = RandomText(rnd, 12, "abc ").substr(0, 12);
    const std::string before = field;
    const bool may = PairsMayMatch(field, pairs);
    ReplacePairsInField(field, mask, pairs);
    if (!may) {
      ASSERT_EQ(field, before);
    }
  }
}

// The pairs on every field, which look for each text in the record once to
// pick the fields to copy, against every field split byte by byte, copied,
// changed and joined: texts that stand across separators, inside quotes,
// overlap themselves or are anchored, and the pairs that can change an
// empty field (any field) too; one replacer per set of pairs kept from
// record to record.
TEST(FastPathsTest, PairsOnEveryFieldGiveWhatSplitReplaceAndJoinGive) {
  const std::vector<TranslatePairs> pair_sets = {
      {{"St.", "Street"}},
      {{"a,b", "X"}, {"aa", "a"}},
      {{"^a", "A"}, {"b^", "B"}, {"\"", ""}},
      {{"ab", "Q"}, {"^^", "(none)"}},
      {{"^", "!"}, {"b", "bb"}},
  };
  std::mt19937 rnd(37);
  std::uniform_int_distribution<size_t> length(0, 90);
  std::vector<std::string> records;
  for (int i = 0; i < 300; ++i)
    records.push_back(RandomText(rnd, 90, i % 2 ? "ab,\"^S" : "St.,St,a\"").substr(0, length(rnd)));
  std::string mask;
  for (const TranslatePairs& pairs : pair_sets) {
    EveryFieldReplacer replacer(pairs);
    for (int n : {1, 3, 6}) {
      for (const std::string& record : records) {
        const std::vector<std::string_view> split = FieldsByteByByte(record);
        std::string expected;
        for (size_t k = 0; k < std::max(split.size(), size_t(n)); ++k) {
          if (k > 0) expected += ',';
          std::string field = k < split.size() ? std::string(split[k]) : "";
          if (k < size_t(n)) ReplacePairsInField(field, mask, pairs);
          expected += field;
        }
        ASSERT_EQ(replacer.Replace(record, n), expected)
            << record << " fields " << n << " first pair " << pairs[0].search;
      }
    }
  }
}

// The character filters one after another, as the settings screen names
// them, each over the whole field.
std::string FilteredStepByStep(std::string field, const FilterCodes& codes) {
  const auto replace_all = [](std::string& text, std::string_view from) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
      if (text.compare(i, from.size(), from) == 0) {
        out += ".5";
        i += from.size();
      } else {
        out += text[i++];
      }
    }
    text = out;
  };
  if (codes.quotes == 1 || codes.quotes == 2) std::erase(field, '"');
  if (codes.quotes == 2) std::erase(field, ',');
  if (codes.spaces == 2 || codes.spaces == 3)
    while (!field.empty() && (unsigned char)field.back() <= 32) field.pop_back();
  if (codes.spaces == 1 || codes.spaces == 3)
    while (!field.empty() && (unsigned char)field.front() <= 32) field.erase(0, 1);
  if (codes.spaces == 4) std::erase(field, ' ');
  if (codes.periods == 1) std::erase(field, '.');
  if (codes.hyphens == 1) std::erase(field, '-');
  if (codes.half == 1)
    for (std::string_view spelling : {"1/2", "1 / 2", "1/ 2", "1 /2"}) replace_all(field, spelling);
  return field;
}

TEST(FastPathsTest, FieldFilterGivesWhatEachFilterDoesInItsOrder) {
  std::mt19937 rnd(9);
  // Short fields dense with the bytes the filters act on, so that quotes
  // stand next to blanks at the ends and halves meet the deletions.
  constexpr std::string_view kBytes = " \t.-\",a1/2";
  std::uniform_int_distribution<size_t> pick(0, kBytes.size() - 1), length(0, 14);
  for (int quotes : {0, 1, 2})
    for (int spaces : {0, 1, 2, 3, 4})
      for (int periods : {1, 2})
        for (int hyphens : {1, 2})
          for (int half : {1, 2}) {
            const FilterCodes codes{quotes, spaces, periods, hyphens, half};
            const FieldFilter filter(codes);
            for (int round = 0; round < 60; ++round) {
              std::string field;
              for (size_t i = length(rnd); i > 0; --i) field += kBytes[pick(rnd)];
              const std::string expected = FilteredStepByStep(field, codes);
              // Written apart, after other bytes, as a run writes a record.
              std::string apart = "xyz" + std::string(field.size(), '\0');
              apart.resize(3 + filter.Filter(field.data(), field.size(), apart.data() + 3));
              const std::string before = field;
              filter.Apply(field);
              ASSERT_EQ(field, expected) << before;
              ASSERT_EQ(apart, "xyz" + expected) << before;
            }
          }
}

// The filters on every field written straight into the record against the
// fields split, filtered one by one and joined, for records with fewer, as
// many and more fields than the first, quoted commas, CR and LF inside, and
// halves.
TEST(FastPathsTest, FilterOnEveryFieldGivesWhatSplitFilterAndJoinGive) {
  std::mt19937 rnd(12);
  std::uniform_int_distribution<size_t> length(0, 70);
  std::vector<std::string> records;
  for (int i = 0; i < 300; ++i)
    records.push_back(RandomText(rnd, 70, " ,,\".-1/2 \r\n").substr(0, length(rnd)));
  records.insert(records.begin() + 1, {"", ",", "\"", " 1 / 2 , - . \"a,b\" ,"});
  for (int quotes : {0, 1, 2})
    for (int spaces : {0, 1, 2, 3, 4})
      for (int rest : {0, 1, 2}) {
        const FilterCodes codes{quotes, spaces, rest == 1 ? 1 : 2, rest == 2 ? 1 : 2, rest};
        const FieldFilter filter(codes);
        for (int n = 1; n <= 6; ++n) {
          SCOPED_TRACE(testing::Message() << quotes << spaces << rest << " fields " << n);
          RecordRewrite fast(filter);
          RecordRewrite plain([&](std::span<std::string> fields) {
            for (std::string& field : fields) filter.Apply(field);
            return 0;
          });
          fast.SetFieldCount(n);
          plain.SetFieldCount(n);
          for (const std::string& record : records) {
            bool fast_changed = false, plain_changed = false;
            const std::string expected(plain.Next(record, plain_changed));
            ASSERT_EQ(fast.Next(record, fast_changed), expected) << record;
            ASSERT_EQ(fast_changed, plain_changed);
          }
        }
      }
}

// The filters on every field, which work on 16 bytes at a time, against the
// fields split byte by byte, filtered step by step and joined: fields
// shorter and longer than a chunk, the deleted bytes dense or far apart
// (whole chunks with none), at the ends of chunks and of fields, with the
// blanks the trimming takes; a rewrite per set-up kept from record to
// record, longer ones and shorter ones, as a run keeps it.
TEST(FastPathsTest, FilterOnEveryFieldInChunksGivesWhatEachFilterDoesInItsOrder) {
  std::mt19937 rnd(29);
  std::uniform_int_distribution<size_t> fields(1, 9), length(0, 70), dense(0, 3);
  std::vector<std::string> records;
  for (int i = 0; i < 400; ++i) {
    std::string record;
    for (size_t k = fields(rnd); k > 0; --k) {
      std::string field;
      if (dense(rnd) == 0) {
        for (size_t n = length(rnd); n > 0; --n) field += " \t.-\"a1/2,x"[rnd() % 12];
      } else {
        field = RandomText(rnd, 70, " .-\"1/2").substr(0, length(rnd));
      }
      // Quoted, so that its commas stay in the field, or with its quotes
      // balanced by the text.
      if (field.find(',') != std::string::npos || std::count(field.begin(), field.end(), '"') % 2)
        field = QuoteField(field, QuoteMode::kAlways);
      record += "," + field;
    }
    records.push_back(record.substr(1));
  }
  for (int quotes : {0, 2})
    for (int spaces : {0, 3, 4})
      for (int rest : {0, 1, 2}) {
        const FilterCodes codes{quotes, spaces, rest == 1 ? 1 : 2, rest == 2 ? 1 : 2, rest};
        for (int n : {1, 4, 9}) {
          RecordRewrite rewrite{FieldFilter(codes)};
          rewrite.SetFieldCount(n);
          for (const std::string& record : records) {
            std::vector<std::string_view> split = FieldsByteByByte(record);
            std::string expected;
            for (size_t k = 0; k < std::max(split.size(), size_t(n)); ++k) {
              if (k > 0) expected += ',';
              if (k < size_t(n))
                expected +=
                    k < split.size() ? FilteredStepByStep(std::string(split[k]), codes) : "";
              else
                expected += split[k];  // surplus fields stay as they are
            }
            bool changed = false;
            ASSERT_EQ(rewrite.Next(record, changed), expected)
                << record << " codes " << quotes << spaces << rest << " fields " << n;
            ASSERT_EQ(changed, expected != record);
          }
        }
      }
}

TEST(FastPathsTest, AWorkFileWrittenBackInTheBackgroundHoldsEveryByte) {
  TempDir dir;
  const std::string path = dir / "big.$$$";
  RecordWriter writer;
  ASSERT_TRUE(writer.Open(path, CreateMode::kExclusive).ok());
  std::string expected;
  const std::string record(1000, 'r');
  // Past the amount after which the writer asks for background flushes.
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(writer.WriteRecord(record));
    if (i % 1000 == 0) {
      ASSERT_TRUE(writer.Sync().ok());  // waits for a flush under way
    }
  }
  ASSERT_TRUE(writer.Sync().ok());
  ASSERT_TRUE(writer.Close().ok());
  const std::string bytes = TempDir::Read(path);
  ASSERT_EQ(bytes.size(), 20000u * 1002u);
  EXPECT_EQ(bytes.find_first_not_of("r\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(0, 1002), record + "\r\n");
}

}  // namespace
}  // namespace tabrook
