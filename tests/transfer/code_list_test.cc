#include "transfer/code_list.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace tpd {
namespace {

using test::U;

TEST(CodeListTest, UnsortedKeepsOrderAndFindsTheFirstEqualEntry) {
  CodeList list(false);
  EXPECT_EQ(list.IndexOf(u"MAT"), -1);
  EXPECT_EQ(list.Add(u"MAT"), 0);
  EXPECT_EQ(list.IndexOf(u"mat"), 0);  // letter case ignored
  EXPECT_EQ(list.Add(u"LEN"), 1);
  EXPECT_EQ(list.Add(u"Mat"), 2);      // duplicates are appended all the same
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf(u"mAt"), 0);
  EXPECT_EQ(list.IndexOf(u"MA"), -1);
  EXPECT_TRUE(list.Contains(u"len"));
  EXPECT_FALSE(list.AddIfNew(u"len"));  // an equal entry is there: nothing added
  EXPECT_TRUE(list.AddIfNew(u"Geo"));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.IndexOf(u"GEO"), 3);
}

TEST(CodeListTest, SortedHoldsDistinctTextsInOrder) {
  CodeList list(true);
  EXPECT_EQ(list.Add(u"10:20"), 0);
  EXPECT_EQ(list.Add(u"08:30"), 0);
  EXPECT_EQ(list.Add(u"09:25"), 1);
  EXPECT_EQ(list.Add(u"08:30"), 0);  // already there: its position, nothing added
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf(u"08:30"), 0);
  EXPECT_EQ(list.IndexOf(u"09:25"), 1);
  EXPECT_EQ(list.IndexOf(u"10:20"), 2);
  EXPECT_EQ(list.IndexOf(u"09:26"), -1);
  EXPECT_EQ(list.IndexOf(u""), -1);
}

TEST(CodeListTest, SortedAddsOnlyTextsNotThereYet) {
  CodeList list(true);
  EXPECT_TRUE(list.AddIfNew(u"MAT"));
  EXPECT_TRUE(list.AddIfNew(u"LEN"));
  EXPECT_FALSE(list.AddIfNew(u"mat"));  // letter case ignored: nothing added
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.IndexOf(u"LEN"), 0);
  EXPECT_EQ(list.IndexOf(u"MAT"), 1);
}

TEST(CodeListTest, FixedFormDigitsSortAsCharacters) {
  // Times of day in hh:mm order the same way by collation as character by character.
  CodeList list(true);
  std::vector<std::u16string> added;
  for (int minutes = 23 * 60 + 59; minutes >= 0; minutes -= 7) {
    char text[6];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    added.push_back(U(text));
    list.Add(added.back());
  }
  std::sort(added.begin(), added.end());
  ASSERT_EQ(list.Count(), static_cast<int>(added.size()));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOf(added[i]), i);
}

TEST(CodeListTest, AccentsCountCaseDoesNot) {
  for (bool sorted : {false, true}) {
    CodeList list(sorted);
    list.Add(U("Música"));
    EXPECT_GE(list.IndexOf(U("MÚSICA")), 0) << sorted;
    EXPECT_EQ(list.IndexOf(U("Musica")), -1) << sorted;
    list.Add(U("musica"));
    EXPECT_EQ(list.Count(), 2) << sorted;
  }
}

// The collation's verdict on two texts as the code list reads it: from their sort keys.
int Order(const Collator& collator, std::string_view a, std::string_view b) {
  const int keys = collator.SortKey(U(a)).compare(collator.SortKey(U(b)));
  return (keys > 0) - (keys < 0);
}

TEST(CollatorTest, SortKeysOrderAsTheCollation) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"MAT", "mat", 0},  {"Mat", "mAT", 0},   {"ab", "aB", 0},     {"a", "A", 0},
      {"a", "b", -1},     {"A", "b", -1},      {"a", "ab", -1},     {"", "a", -1},
      {"a", "á", -1},  // accents count: a before á, before b
      {"á", "b", -1},    {"n", "ñ", -1},      {"ñ", "o", -1},      {"Ñu", "ñU", 0},
      {"08:30", "09:25", -1}, {"09:25", "10:20", -1}, {"08:30", "08:30", 0},
  };
  for (const char* locale : {"", "es_ES", "xx_NOWHERE"}) {  // an unknown locale still collates
    const std::unique_ptr<Collator> collator = Collator::ForLocale(locale);
    for (const auto& c : cases) {
      EXPECT_EQ(Order(*collator, c.a, c.b), c.order) << locale << ": " << c.a << " / " << c.b;
      EXPECT_EQ(Order(*collator, c.b, c.a), -c.order) << locale << ": " << c.b << " / " << c.a;
    }
  }
}

}  // namespace
}  // namespace tpd
