/*
 * Checks how ShortScale turns amounts into text such as 1.234m, for float, double and 32-bit
 * integer input. A table of labelled calls covers rounding, thresholds, infinities and size
 * limits, and further tests cover the split forms, the separators and the tables of names.
 * Positive amounts are cut and negative ones floored, so both move down the number line. The
 * separators persist between calls, so the fixture sets them around each test. The expected texts
 * are exact, down to a trailing blank.
 */
#include "numbers/ShortScale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every case runs with the invariant separators, whatever an earlier test left behind.
class ShortScaleTest : public testing::Test {
protected:
    // The separators outlive a call and therefore a test. Without this, a test that follows a
    // change of separators would print 1.500 where it expects 1,500.
    void SetUp() override { ShortScale::SetSeparators(",", "."); }
    // Puts the invariant separators back for code outside this fixture too, since
    // SeparatorsComeFromTheNumberFormat ends with whatever its last call set.
    void TearDown() override { ShortScale::SetSeparators(",", "."); }
};

// One row of the table: a label, a call and the text it must give.
struct TextCase {
    // Printed when the row fails, as the loop has no other way to tell which row it was.
    const char* what;
    // Holds the call instead of its result, so the formatting runs in the loop, next to the check
    // and its label.
    std::function<std::string()> format;
    // A std::string and not a literal, because the longest expected texts are put together by
    // Repeat or append.
    std::string expected;
};

// Builds the long runs of digit groups. DBL_MAX divided by 10^33, the last abbreviation, has 276
// digits: 15 are written in the table and Repeat(",000", 87) adds the other 261. A count of zero
// or less gives an empty text.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The game's own call: precision 3, threshold one million, abbreviations.
std::string Money(float value) {
    // With these arguments 1234567 reaches the threshold, is scaled to 1.234567, is cut to three
    // digits and prints as 1.234m, while 999999 stays below it and prints as 999,999.
    return ShortScale::ParseFloat(value, 3, 1000000.0f, true);
}

// Pins the text for each kind of input. Rows are grouped by the game's arguments, threshold and
// precision, names, doubles and integers. The groups differ on purpose: floats join number and
// word directly, doubles put a blank between them, and integers lose their remainder at each
// division, so 1999999 gives 1m.
TEST_F(ShortScaleTest, WritesEveryAmountAsTheRulesSay) {
    // The rows that use these two values capture them by copy with [=]; the other rows need no
    // capture.
    const float floatNaN = std::numeric_limits<float>::quiet_NaN();
    const double doubleNaN = std::numeric_limits<double>::quiet_NaN();
    // Two pairs of rows are easy to break. An exact zero prints 0, but 0.0004 is cut to nothing
    // and prints an empty text, while -0.0004 is floored to -.001. FLT_MAX over 10^33 is about
    // 340,282.347, yet its row expects .468: floats of that size lie 1/32 apart, so the text
    // depends on how the float steps round, and a change to double arithmetic inside would alter
    // it.
    const std::vector<TextCase> cases = {
        // The game's arguments.
        {"zero", [] { return Money(0.0f); }, "0"},
        {"an integer part of 0 writes no digit", [] { return Money(0.5f); }, ".5"},
        {"further digits are cut, not rounded", [] { return Money(12.3456f); }, "12.345"},
        {"thousands grouped below the threshold", [] { return Money(1500.0f); }, "1,500"},
        {"trailing zeros of the fraction dropped", [] { return Money(999999.5f); }, "999,999.5"},
        {"a thousand stays written out", [] { return Money(1000.0f); }, "1,000"},
        {"just below the threshold", [] { return Money(999999.0f); }, "999,999"},
        {"the threshold itself is scaled", [] { return Money(1000000.0f); }, "1m"},
        {"positive scaled value truncated", [] { return Money(1234567.0f); }, "1.234m"},
        {"never rounds up to the next unit", [] { return Money(1999999.0f); }, "1.999m"},
        {"billions", [] { return Money(2500000000.0f); }, "2.5b"},
        {"lower-case q is 10^15 despite float rounding of 10^15", [] { return Money(1e15f); },
         "1q"},
        {"negative written out", [] { return Money(-1500.0f); }, "-1,500"},
        {"negative pushed away from zero", [] { return Money(-1234567.0f); }, "-1.235m"},
        {"not a number reads as zero", [=] { return Money(floatNaN); }, "0"},
        {"positive amount truncating to zero", [] { return Money(0.0004f); }, ""},
        {"negative amount truncating to one step", [] { return Money(-0.0004f); }, "-.001"},
        {"past the last abbreviation the number grows", [] { return Money(1e36f); }, "1,000D"},
        {"largest float", [] { return Money(FLT_MAX); }, "340,282.468D"},
        {"positive infinity runs to the last abbreviation", [] { return Money(INFINITY); },
         "InfinityD"},
        {"negative infinity too", [] { return Money(-INFINITY); }, "-InfinityD"},
        {"infinity is not below an infinite threshold",
         [] { return ShortScale::ParseFloat(INFINITY, 3, INFINITY, true); }, "InfinityD"},
        {"infinity with names", [] { return ShortScale::ParseFloat(INFINITY); },
         "Infinitycentillion"},
        {"double negative infinity with names", [] { return ShortScale::ParseDouble(-HUGE_VAL); },
         "-Infinity centillion"},
        {"double infinity with abbreviations",
         [] { return ShortScale::ParseDouble(HUGE_VAL, 0, 1e6, true); }, "Infinity D"},

        // Threshold and precision.
        {"threshold below 1000 acts as 1000: 999",
         [] { return ShortScale::ParseFloat(999.0f, 3, 10.0f, true); }, "999"},
        {"threshold below 1000 acts as 1000: 1000",
         [] { return ShortScale::ParseFloat(1000.0f, 3, 10.0f, true); }, "1k"},
        {"threshold above a million",
         [] { return ShortScale::ParseFloat(1234567.5f, 3, 1e9f, true); }, "1,234,567.5"},
        {"precision 0 scaled", [] { return ShortScale::ParseFloat(1234567.0f, 0, 1e6f, true); },
         "1m"},
        {"precision 0 written out", [] { return ShortScale::ParseFloat(1500.75f, 0); }, "1,500"},
        {"precision 0 negative floors", [] { return ShortScale::ParseFloat(-1500.25f, 0); },
         "-1,501"},
        {"precision 2", [] { return ShortScale::ParseFloat(12.3456f, 2); }, "12.34"},
        {"whole value prints no separator", [] { return ShortScale::ParseFloat(2.0f, 5); }, "2"},
        {"negative precision counts as 0", [] { return ShortScale::ParseFloat(12.7f, -2); }, "12"},
        {"precision past the float range keeps the value",
         [] { return ShortScale::ParseFloat(0.5f, 50); }, ".5"},

        // Names instead of abbreviations.
        {"float with names", [] { return ShortScale::ParseFloat(1234567.0f); }, "1.234million"},
        {"float names go past the abbreviations", [] { return ShortScale::ParseFloat(1e36f); },
         "1undecillion"},

        // Doubles: one blank between number and word, kept when the word is empty.
        {"double with names", [] { return ShortScale::ParseDouble(1234567.0); }, "1.234 million"},
        {"double with abbreviations",
         [] { return ShortScale::ParseDouble(1234567.0, 3, 1e6, true); }, "1.234 m"},
        {"double written out ends in a blank", [] { return ShortScale::ParseDouble(1500.0); },
         "1,500 "},
        {"double zero ends in a blank", [] { return ShortScale::ParseDouble(0.0); }, "0 "},
        {"double not a number", [=] { return ShortScale::ParseDouble(doubleNaN); }, "0 "},
        {"odd spelling kept: 10^78", [] { return ShortScale::ParseDouble(2e78); },
         "2 quinvigitillion"},
        {"odd spelling kept: 10^84", [] { return ShortScale::ParseDouble(2e84); },
         "2 septenvigitillion"},
        {"odd spelling kept: 10^90", [] { return ShortScale::ParseDouble(2e90); },
         "2 novemvigitillion"},
        {"10^63", [] { return ShortScale::ParseDouble(5e63); }, "5 vigintillion"},
        {"the last name", [] { return ShortScale::ParseDouble(2e303); }, "2 centillion"},
        {"largest double with names", [] { return ShortScale::ParseDouble(DBL_MAX); },
         "179,769.313 centillion"},
        {"largest double with abbreviations: 15 digits, then zeros",
         [] { return ShortScale::ParseDouble(DBL_MAX, 3, 1e6, true); },
         "179,769,313,486,232" + Repeat(",000", 87) + " D"},
        {"more than 15 digits are reduced to 15",
         [] { return ShortScale::ParseDouble(1234567890123.4567, 3, 1e20); },
         "1,234,567,890,123.46 "},
        {"15 digits print in full",
         [] { return ShortScale::ParseDouble(123456789012.345678, 3, 1e20); },
         "123,456,789,012.345 "},
        {"inexact float factor: the division noise is removed",
         [] { return ShortScale::ParseDouble(0.1, 20); }, ".1 "},
        {"product past the double range keeps the whole value",
         [] { return ShortScale::ParseDouble(1e300, 10, 1e308); },
         std::string("1").append(Repeat(",000", 100)) + " "},
        {"precision past the float range still floors negatives",
         [] { return ShortScale::ParseDouble(-1e-45, 40); },
         std::string("-.").append(39, '0') + "1 "},
        {"precision past the float range drops tiny positives",
         [] { return ShortScale::ParseDouble(1e-45, 40); }, " "},

        // Integers: every division drops its remainder, no fraction ever shows.
        {"int scaled with names", [] { return ShortScale::ParseInt(1234567); }, "1million"},
        {"int written out", [] { return ShortScale::ParseInt(1500); }, "1,500"},
        {"int zero", [] { return ShortScale::ParseInt(0); }, "0"},
        {"int negative written out", [] { return ShortScale::ParseInt(-1500); }, "-1,500"},
        {"int negative scaled", [] { return ShortScale::ParseInt(-2500000, 3, 1000000, true); },
         "-2m"},
        {"int remainder dropped", [] { return ShortScale::ParseInt(1999999, 3, 1000000, true); },
         "1m"},
        {"int largest", [] { return ShortScale::ParseInt(2147483647); }, "2billion"},
        {"int largest abbreviated",
         [] { return ShortScale::ParseInt(2147483647, 3, 1000000, true); }, "2b"},
        {"int most negative has a magnitude",
         [] { return ShortScale::ParseInt(std::numeric_limits<std::int32_t>::min()); },
         "-2billion"},
        // 999,999,999 becomes 10^9 on its way through a float before the first division.
        {"int goes through a float", [] { return ShortScale::ParseInt(999999999); }, "1billion"},
        {"int just below the threshold", [] { return ShortScale::ParseInt(999999); }, "999,999"},
        {"int threshold below 1000: 999", [] { return ShortScale::ParseInt(999, 3, 10, true); },
         "999"},
        {"int threshold below 1000: 1000", [] { return ShortScale::ParseInt(1000, 3, 10, true); },
         "1k"},
        {"int precision 0", [] { return ShortScale::ParseInt(1234567, 0, 1000000, true); }, "1m"},
    };
    // Uses EXPECT and not ASSERT, so one failing row does not hide the rows after it.
    for (const TextCase& testCase : cases) {
        // The call is made here, once per row, and its label goes with the failure message.
        EXPECT_EQ(testCase.format(), testCase.expected) << testCase.what;
    }
}

// Runs one value through the integer, float and double split forms, both as a returned pair and as
// an output parameter, then checks that the joined form gives the same two halves put together.
// For -1234567 the integer halves are -1 and m, but the float and double halves are -1.235 and m,
// because only integers drop the remainder.
TEST_F(ShortScaleTest, SplitFormsKeepTheSameTextApart) {
    struct SplitCase {
        // Kept as a double and cast for the other types. The four values are exact as floats too,
        // so the cast itself changes no digit.
        double value;
        std::string intValue, intSymbol;
        std::string floatValue, floatSymbol;
        std::string doubleValue, doubleSymbol;
    };
    // The integer halves of the last row stay empty because 2500000000 is above the 32-bit limit
    // and the integer checks are skipped for it.
    const std::vector<SplitCase> cases = {
        {0.0, "0", "", "0", "", "0", ""},
        {1500.0, "1,500", "", "1,500", "", "1,500", ""},
        {-1234567.0, "-1", "m", "-1.235", "m", "-1.235", "m"},
        {2500000000.0, "", "", "2.5", "b", "2.5", "b"},
    };
    for (const SplitCase& c : cases) {
        // Adds the value to each failure below, as the checks carry no label of their own.
        SCOPED_TRACE(c.value);
        const auto floatValue = static_cast<float>(c.value);
        // Casting a double outside the range of the integer type is undefined behaviour, so the
        // range is tested before the cast.
        const bool fitsInt = std::fabs(c.value) < 2147483647.0;

        // The output-parameter forms must overwrite both halves, even with an empty word.
        ShortScaleData filled{"stale", "stale"};
        // The first three rows come in here; 2500000000 goes straight on to the float checks.
        if (fitsInt) {
            const auto intValue = static_cast<std::int32_t>(c.value);
            const ShortScaleData returned = ShortScale::ParseIntSplit(intValue, 3, 1000000, true);
            ShortScale::ParseIntSplit(intValue, filled, 3, 1000000, true);
            EXPECT_EQ(returned.value, c.intValue);
            EXPECT_EQ(returned.symbol, c.intSymbol);
            EXPECT_EQ(filled.value, c.intValue);
            EXPECT_EQ(filled.symbol, c.intSymbol);
            // The integer form joins its halves with nothing between them: -1 and m give -1m.
            EXPECT_EQ(ShortScale::ParseInt(intValue, 3, 1000000, true), c.intValue + c.intSymbol);
        }

        // Filled with stale text again, since the integer call may have left the right answer. For
        // 1500 both forms give 1,500 and an empty word, so a float form that wrote nothing would
        // otherwise pass.
        filled = {"stale", "stale"};
        const ShortScaleData returnedFloat = ShortScale::ParseFloatSplit(floatValue, 3, 1e6f, true);
        ShortScale::ParseFloatSplit(floatValue, filled, 3, 1e6f, true);
        EXPECT_EQ(returnedFloat.value, c.floatValue);
        EXPECT_EQ(returnedFloat.symbol, c.floatSymbol);
        EXPECT_EQ(filled.value, c.floatValue);
        EXPECT_EQ(filled.symbol, c.floatSymbol);
        EXPECT_EQ(ShortScale::ParseFloat(floatValue, 3, 1e6f, true), c.floatValue + c.floatSymbol);

        // Needed even more here: the float and double halves are equal in all four rows, so text
        // left by the float call would satisfy every check below.
        filled = {"stale", "stale"};
        const ShortScaleData returnedDouble = ShortScale::ParseDoubleSplit(c.value, 3, 1e6, true);
        ShortScale::ParseDoubleSplit(c.value, filled, 3, 1e6, true);
        EXPECT_EQ(returnedDouble.value, c.doubleValue);
        EXPECT_EQ(returnedDouble.symbol, c.doubleSymbol);
        EXPECT_EQ(filled.value, c.doubleValue);
        EXPECT_EQ(filled.symbol, c.doubleSymbol);
        // The double form keeps its blank even before an empty word, so 1500 gives "1,500 " and
        // -1234567 gives "-1.235 m".
        EXPECT_EQ(ShortScale::ParseDouble(c.value, 3, 1e6, true),
                  c.doubleValue + " " + c.doubleSymbol);
    }
}

// Checks that the group and decimal separators are taken from the current setting, in scaled and
// written-out text alike, and that the fraction without a leading digit uses them too.
TEST_F(ShortScaleTest, SeparatorsComeFromTheNumberFormat) {
    // The first argument separates groups of three digits, the second starts the fraction.
    ShortScale::SetSeparators(".", ",");
    // The threshold of 10^9 keeps the number written out, so both separators appear in one text.
    EXPECT_EQ(ShortScale::ParseFloat(1234567.5f, 3, 1e9f), "1.234.567,5");
    EXPECT_EQ(ShortScale::ParseFloat(-1234567.0f, 3, 1e6f, true), "-1,235m");
    EXPECT_EQ(ShortScale::ParseFloat(0.5f), ",5");
    EXPECT_EQ(ShortScale::ParseInt(1234567, 3, 1000000000), "1.234.567");

    // Separators longer than one byte, as some locales use for the group.
    ShortScale::SetSeparators("\u202f", ",");
    // The value is exact in a double, so the fraction is 25 and nothing more. The blank at the end
    // belongs to the double form and is not a separator.
    EXPECT_EQ(ShortScale::ParseDouble(1234567.25, 3, 1e9), "1\u202f234\u202f567,25 ");

    // The "C" locale, with or without a character set, is no choice of locale at all: it prints
    // as the invariant one. A machine that lacks one of these names skips it.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A null result from setlocale leaves the locale as it was, so skipping a name has no effect
    // on the next one.
    for (const char* name : {"C", "POSIX", "C.UTF-8", "C.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) == nullptr) {
            continue;
        }
        // Overwrites the separators before each locale is read. After the first pass the invariant
        // ones are already in place, and a UseCurrentLocale that did nothing would pass on all
        // later names.
        ShortScale::SetSeparators("", "");
        ShortScale::UseCurrentLocale();
        EXPECT_EQ(ShortScale::ParseFloat(1234567.5f, 3, 1e9f), "1,234,567.5") << name;
        EXPECT_EQ(ShortScale::ParseFloat(1234567.0f, 3, 1e6f, true), "1.234m") << name;
    }
    // The locale belongs to the whole process, so later tests need the old one back. Its name was
    // copied into a string because a later setlocale call may overwrite the text it pointed to.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// Index i of either table stands for 10^(3(i+1)): index 0 is 10^3, index 10 is 10^33 and index 100
// is 10^303. That gives 101 names and 11 abbreviations.
TEST_F(ShortScaleTest, TablesHoldEveryPowerUpToACentillion) {
    // The sizes are asserted, not just expected, because front, back and the indexing below need
    // tables that are long enough.
    ASSERT_EQ(ShortScale::ShortScaleReference.size(), 101u);
    ASSERT_EQ(ShortScale::ShortScaleSymbolReference.size(), 11u);
    EXPECT_EQ(ShortScale::ShortScaleReference.front(), "thousand");
    EXPECT_EQ(ShortScale::ShortScaleReference.back(), "centillion");
    EXPECT_EQ(ShortScale::ShortScaleSymbolReference.front(), "k");
    EXPECT_EQ(ShortScale::ShortScaleSymbolReference.back(), "D");
    // Each name stands for the same power as the abbreviation at its index.
    const char* const namesWithSymbols[] = {
        "thousand",   "million",    "billion",   "trillion",  "quadrillion", "quintillion",
        "sextillion", "septillion", "octillion", "nonillion", "decillion"};
    // Runs over the abbreviations, whose asserted size of 11 equals the length of the local array,
    // so the index stays inside both.
    for (std::size_t i = 0; i < ShortScale::ShortScaleSymbolReference.size(); ++i) {
        EXPECT_EQ(ShortScale::ShortScaleReference[i], namesWithSymbols[i]) << i;
    }
}

}  // namespace
