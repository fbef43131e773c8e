/*
 * Checks that JsonWriter gives the same valid JSON whatever the C locale is. The number tests run
 * once per locale, one of them German, where a decimal comma could slip into the text. Written
 * numbers are read back and compared for equality, parsing is tried on good and bad text, and the
 * last test covers escaping and the shape of the object.
 */
#include "platform/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

// Reads a JSON number back without the C locale's help.
double ReadBack(const std::string& text) {
    // Also fails the test if text is left over after the number, since eof is set only when the
    // read ran to the end.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    EXPECT_TRUE(!in.fail() && in.eof()) << text;
    return value;
}

// Switches the whole process to the locale under test and puts the old one back. TearDown runs
// even when SetUp skips.
class AnyLocale : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Copied into a string, because the next setlocale call may overwrite the text behind the
        // returned pointer.
        previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, GetParam()) == nullptr) {
            GTEST_SKIP() << GetParam() << " is not installed";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, previous.c_str()); }
    std::string previous;
};

}  // namespace

TEST_P(AnyLocale, NumbersReadBackExactlyAndAreAlwaysJson) {
    // Includes 16777217, which a float rounds to 16777216, a value too small for a normal float
    // (1e-40) and one close to the largest.
    const float floats[] = {0.0f,   -0.0f,       0.1f,   1.0f / 3.0f, 20.0f,
                            1.5e6f, 16777217.0f, 1e-40f, 3.4e38f,     -2.5f};
    for (const float value : floats) {
        const std::string text = JsonWriter::Number(value);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_EQ(static_cast<float>(ReadBack(text)), value) << text;
    }
    EXPECT_EQ(JsonWriter::Number(20.0f), "20");
    EXPECT_EQ(JsonWriter::Number(1.5e6f), "1500000");
    const double doubles[] = {1.0 / 60.0, 1.0000000521540642, 1e300, -123456789.125};
    for (const double value : doubles) {
        EXPECT_EQ(ReadBack(JsonWriter::Number(value)), value);
    }
    // JSON has no way to write NaN or an infinity, so null takes their place.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(JsonWriter::Number(bad), "null");
        EXPECT_EQ(JsonWriter::Number(static_cast<float>(bad)), "null");
    }
}

TEST_P(AnyLocale, OnlyPlainDecimalNumbersParse) {
    struct Case {
        const char* text;
        bool isNumber;
        double value;
    };
    // The whole text must be a number: a trailing space or unit refuses it, as does 1e999, which
    // is too large for a double.
    const Case cases[] = {
        {"0.5", true, 0.5},   {"+3600", true, 3600.0}, {"-60.5", true, -60.5},
        {"1e10", true, 1e10}, {"0,5", false, 0.0},     {"nan", false, 0.0},
        {"inf", false, 0.0},  {"0x10", false, 0.0},    {"1e999", false, 0.0},
        {"", false, 0.0},     {"5 ", false, 0.0},      {"1.5s", false, 0.0},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(JsonWriter::ParseNumber(c.text, value), c.isNumber) << c.text;
        if (c.isNumber) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(JsonWriter, KeysAndStringsAreEscapedAndTheObjectIsFlat) {
    JsonWriter json;
    json.Add("a\"b", JsonWriter::Quote("line\nbreak \xff"));
    json.Add("n", 3);
    json.Add("ok", true);
    EXPECT_EQ(json.Close(), "{\"a\\\"b\":\"line\\nbreak \\ufffd\",\"n\":3,\"ok\":true}");
    EXPECT_EQ(JsonWriter().Close(), "{}");
}

// Test names may hold only letters, digits and underscores, so the German locale's own name cannot
// be used.
INSTANTIATE_TEST_SUITE_P(Locales, AnyLocale, testing::Values("C", "de_DE.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param) == "C" ? "C" : "German";
                         });
