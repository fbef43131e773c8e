// Short-scale text of a number: grouped thousands below a threshold, above it "1.234m" or
// "1.234million". Every amount the game shows goes through ParseFloat(v, 3, 1000000, true).
//
// Separators: the invariant "," and "." until UseCurrentLocale() is called; the program calls it
// once at start-up, after setlocale, so tests print the same text on every machine. The "C" and
// "POSIX" locales (no locale chosen) keep the invariant separators.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "numbers/ShortScaleData.h"

class ShortScale {
public:
    ShortScale() = delete;

    // Entry i stands for 10^(3*(i+1)): index 0 is a thousand. Spellings are kept as the game has
    // always shown them, odd ones included.
    static const std::array<std::string_view, 101> ShortScaleReference;
    static const std::array<std::string_view, 11> ShortScaleSymbolReference;

    // Integers scale by dropping the remainder at every step: 1,234,567 is "1million".
    static std::string ParseInt(std::int32_t value, std::int32_t precision = 3,
                                std::int32_t startShortScale = 1000000, bool useSymbol = false);
    static ShortScaleData ParseIntSplit(std::int32_t value, std::int32_t precision = 3,
                                        std::int32_t startShortScale = 1000000,
                                        bool useSymbol = false);
    static void ParseIntSplit(std::int32_t value, ShortScaleData& data, std::int32_t precision = 3,
                              std::int32_t startShortScale = 1000000, bool useSymbol = false);

    // Floats scale in single precision and truncate toward minus infinity at `precision`
    // fraction digits: 1,234,567 is "1.234m", -1,234,567 is "-1.235m".
    static std::string ParseFloat(float value, std::int32_t precision = 3,
                                  float startShortScale = 1000000.0f, bool useSymbol = false);
    static ShortScaleData ParseFloatSplit(float value, std::int32_t precision = 3,
                                          float startShortScale = 1000000.0f,
                                          bool useSymbol = false);
    static void ParseFloatSplit(float value, ShortScaleData& data, std::int32_t precision = 3,
                                float startShortScale = 1000000.0f, bool useSymbol = false);

    // Same as ParseFloat in double precision, with one blank between number and word, kept even
    // when the word is empty ("1,500 ").
    static std::string ParseDouble(double value, std::int32_t precision = 3,
                                   double startShortScale = 1000000.0, bool useSymbol = false);
    static ShortScaleData ParseDoubleSplit(double value, std::int32_t precision = 3,
                                           double startShortScale = 1000000.0,
                                           bool useSymbol = false);
    static void ParseDoubleSplit(double value, ShortScaleData& data, std::int32_t precision = 3,
                                 double startShortScale = 1000000.0, bool useSymbol = false);

    // Digits are always grouped by three, whatever grouping the locale asks for.
    static void SetSeparators(std::string group, std::string decimal);
    // Copies the separators of the C locale now in force (localeconv). "C", "POSIX" and their
    // "C.<charset>" forms mean no locale was chosen and keep the invariant separators.
    static void UseCurrentLocale();

private:
    // Both outputs are always written. A negative precision counts as 0. An infinite value is
    // scaled like any other: it keeps its size past the last word, so it reads "Infinity" or
    // "-Infinity" with the table's last word ("D", "centillion").
    static void ParseIntInternal(std::int32_t value, std::string& strVal, std::string& symbol,
                                 std::int32_t precision, std::int32_t startShortScale,
                                 bool useSymbol);
    static void ParseFloatInternal(float value, std::string& strVal, std::string& symbol,
                                   std::int32_t precision, float startShortScale, bool useSymbol);
    static void ParseDoubleInternal(double value, std::string& strVal, std::string& symbol,
                                    std::int32_t precision, double startShortScale, bool useSymbol);
    // The float and double workers: the same steps in the worker's own precision, scaling down
    // by `thousandth` (0.001 of that type) each round.
    template <typename Real>
    static void ParseRealInternal(Real value, std::string& strVal, std::string& symbol,
                                  std::int32_t precision, Real startShortScale, bool useSymbol,
                                  Real thousandth);
    // The abbreviations or the names.
    static std::span<const std::string_view> Table(bool useSymbol);

    // Writes floor(value * scale) / scale with at most `precision` fraction digits.
    static void FormatTruncated(double value, double scale, std::int32_t precision,
                                std::string& out);
    // Writes a number given as significant digits (no trailing zeros) and the count of its
    // integer digits, which may be 0 or negative for values below one.
    static void WriteDigits(bool isNegative, std::string_view digits, int integerDigits,
                            std::string& out);
    static void WriteWhole(bool isNegative, std::uint64_t magnitude, std::string& out);

    struct NumberFormat {
        std::string groupSeparator = ",";
        std::string decimalSeparator = ".";
    };
    // Held in a function-local static so that a caller running during static initialisation
    // still finds the invariant separators in place.
    static NumberFormat& Format();
};
