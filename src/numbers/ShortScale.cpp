#include "numbers/ShortScale.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <utility>

const std::array<std::string_view, 101> ShortScale::ShortScaleReference = {
    "thousand",
    "million",
    "billion",
    "trillion",
    "quadrillion",
    "quintillion",
    "sextillion",
    "septillion",
    "octillion",
    "nonillion",
    "decillion",
    "undecillion",
    "duodecillion",
    "tredecillion",
    "quattuordecillion",
    "quindecillion",
    "sexdecillion",
    "septendecillion",
    "octodecillion",
    "novemdecillion",
    "vigintillion",
    "unvigintillion",
    "duovigintillion",
    "trevigintillion",
    "quattuorvigintillion",
    "quinvigitillion",
    "sexvigintillion",
    "septenvigitillion",
    "octovigintillion",
    "novemvigitillion",
    "trigintillion",
    "untrigintillion",
    "duotrigintillion",
    "tretrigintillion",
    "quattuortrigintillion",
    "quintrigintillion",
    "sextrigintillion",
    "septentrigintillion",
    "octotrigintillion",
    "novemtrigintillion",
    "quadragintillion",
    "unquadragintillion",
    "duoquadragintillion",
    "trequadragintillion",
    "quattuorquadragintillion",
    "quinquadragintillion",
    "sexquadragintillion",
    "septenquadragintillion",
    "octoquadragintillion",
    "novemquadragintillion",
    "quinquagintillion",
    "unquinquagintillion",
    "duoquinquagintillion",
    "trequinquagintillion",
    "quattuorquinquagintillion",
    "quinquinquagintillion",
    "sexquinquagintillion",
    "septenquinquagintillion",
    "octoquinquagintillion",
    "novemquinquagintillion",
    "sexagintillion",
    "unsexagintillion",
    "duosexagintillion",
    "tresexagintillion",
    "quattuorsexagintillion",
    "quinsexagintillion",
    "sexsexagintillion",
    "septensexagintillion",
    "octosexagintillion",
    "novemsexagintillion",
    "septuagintillion",
    "unseptuagintillion",
    "duoseptuagintillion",
    "treseptuagintillion",
    "quattuorseptuagintillion",
    "quinseptuagintillion",
    "sexseptuagintillion",
    "septenseptuagintillion",
    "octoseptuagintillion",
    "novemseptuagintillion",
    "octogintillion",
    "unoctogintillion",
    "duooctogintillion",
    "treoctogintillion",
    "quattuoroctogintillion",
    "quinoctogintillion",
    "sexoctogintillion",
    "septenoctogintillion",
    "octooctogintillion",
    "novemoctogintillion",
    "nonagintillion",
    "unnonagintillion",
    "duononagintillion",
    "trenonagintillion",
    "quattuornonagintillion",
    "quinnonagintillion",
    "sexnonagintillion",
    "septennonagintillion",
    "octononagintillion",
    "novemnonagintillion",
    "centillion",
};

// Upper and lower case differ on purpose: "q" is 10^15, "Q" 10^18; "s" 10^21, "S" 10^24.
const std::array<std::string_view, 11> ShortScale::ShortScaleSymbolReference = {
    "k", "m", "b", "t", "q", "Q", "s", "S", "O", "N", "D",
};

namespace {

// The scale factor 10^precision as a float, rounded once from the exact power, so the same
// precision gives the same factor on every machine. Past the float range it is infinite.
float Pow10Float(std::int32_t precision) {
    static constexpr double powers[] = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
        1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
        1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38,
    };
    constexpr std::int32_t count = static_cast<std::int32_t>(std::size(powers));
    if (precision >= count) {
        return HUGE_VALF;
    }
    return static_cast<float>(powers[precision]);
}

// 10^10 is the largest power of ten that a float holds exactly; up to there the truncated value
// is an exact integer count of 10^-precision steps and prints without a float-to-text pass.
constexpr std::int32_t maxExactPrecision = 10;
// A truncated count with at most 15 digits survives the reduction to 15 significant digits as
// it is.
constexpr double maxExactCount = 1e15;

template <typename T>
std::size_t ScaleDown(T& magnitude, std::size_t lastIndex, T step) {
    std::size_t i = static_cast<std::size_t>(-1);
    do {
        ++i;
        magnitude *= step;
    } while (i < lastIndex && magnitude >= static_cast<T>(1000));
    return i;
}

// Replaces text with a fixed word. Assigning the C string straight to the std::string makes
// GCC 12 at -O3 report an overlapping copy that cannot happen; a built string moves in quietly.
void SetWord(std::string& text, const char* word) {
    text = std::string(word);
}

}  // namespace

std::span<const std::string_view> ShortScale::Table(bool useSymbol) {
    if (useSymbol) {
        return ShortScaleSymbolReference;
    }
    return ShortScaleReference;
}

ShortScale::NumberFormat& ShortScale::Format() {
    static NumberFormat format;
    return format;
}

void ShortScale::SetSeparators(std::string group, std::string decimal) {
    NumberFormat& format = Format();
    format.groupSeparator = std::move(group);
    format.decimalSeparator = std::move(decimal);
}

void ShortScale::UseCurrentLocale() {
    // "C" and "POSIX" mean no locale was chosen (LANG unset), and so does "C" with a character
    // set ("C.UTF-8", the default of many systems and containers); they get the invariant
    // separators rather than thousands run together.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric == nullptr || std::strcmp(numeric, "C") == 0 ||
        std::strncmp(numeric, "C.", 2) == 0 || std::strcmp(numeric, "POSIX") == 0) {
        SetSeparators(",", ".");
        return;
    }
    const std::lconv* conv = std::localeconv();
    // A locale without a decimal point would glue fraction digits to the integer part ("15" for
    // 1.5); keep the invariant point then.
    const bool hasDecimal = conv->decimal_point != nullptr && conv->decimal_point[0] != '\0';
    SetSeparators(conv->thousands_sep != nullptr ? conv->thousands_sep : "",
                  hasDecimal ? conv->decimal_point : ".");
}

std::string ShortScale::ParseInt(std::int32_t value, std::int32_t precision,
                                 std::int32_t startShortScale, bool useSymbol) {
    std::string strVal;
    std::string symbol;
    ParseIntInternal(value, strVal, symbol, precision, startShortScale, useSymbol);
    strVal += symbol;
    return strVal;
}

ShortScaleData ShortScale::ParseIntSplit(std::int32_t value, std::int32_t precision,
                                         std::int32_t startShortScale, bool useSymbol) {
    ShortScaleData data;
    ParseIntInternal(value, data.value, data.symbol, precision, startShortScale, useSymbol);
    return data;
}

void ShortScale::ParseIntSplit(std::int32_t value, ShortScaleData& data, std::int32_t precision,
                               std::int32_t startShortScale, bool useSymbol) {
    ParseIntInternal(value, data.value, data.symbol, precision, startShortScale, useSymbol);
}

std::string ShortScale::ParseFloat(float value, std::int32_t precision, float startShortScale,
                                   bool useSymbol) {
    std::string strVal;
    std::string symbol;
    ParseFloatInternal(value, strVal, symbol, precision, startShortScale, useSymbol);
    strVal += symbol;
    return strVal;
}

ShortScaleData ShortScale::ParseFloatSplit(float value, std::int32_t precision,
                                           float startShortScale, bool useSymbol) {
    ShortScaleData data;
    ParseFloatInternal(value, data.value, data.symbol, precision, startShortScale, useSymbol);
    return data;
}

void ShortScale::ParseFloatSplit(float value, ShortScaleData& data, std::int32_t precision,
                                 float startShortScale, bool useSymbol) {
    ParseFloatInternal(value, data.value, data.symbol, precision, startShortScale, useSymbol);
}

std::string ShortScale::ParseDouble(double value, std::int32_t precision, double startShortScale,
                                    bool useSymbol) {
    std::string strVal;
    std::string symbol;
    ParseDoubleInternal(value, strVal, symbol, precision, startShortScale, useSymbol);
    strVal += ' ';
    strVal += symbol;
    return strVal;
}

ShortScaleData ShortScale::ParseDoubleSplit(double value, std::int32_t precision,
                                            double startShortScale, bool useSymbol) {
    ShortScaleData data;
    ParseDoubleInternal(value, data.value, data.symbol, precision, startShortScale, useSymbol);
    return data;
}

void ShortScale::ParseDoubleSplit(double value, ShortScaleData& data, std::int32_t precision,
                                  double startShortScale, bool useSymbol) {
    ParseDoubleInternal(value, data.value, data.symbol, precision, startShortScale, useSymbol);
}

void ShortScale::ParseIntInternal(std::int32_t value, std::string& strVal, std::string& symbol,
                                  std::int32_t precision, std::int32_t startShortScale,
                                  bool useSymbol) {
    // Whole numbers never show a fraction, so the precision has nothing to do here.
    (void)precision;
    // 64 bits so that the most negative int has a magnitude too.
    std::int64_t magnitude = value;
    bool isNegative = false;
    if (value < 0) {
        magnitude = -magnitude;
        isNegative = true;
    } else if (value == 0) {
        SetWord(strVal, "0");
        symbol.clear();
        return;
    }
    if (magnitude < 1000 || magnitude < startShortScale) {
        WriteWhole(isNegative, static_cast<std::uint64_t>(magnitude), strVal);
        symbol.clear();
        return;
    }
    const std::span<const std::string_view> table = Table(useSymbol);
    const std::size_t lastIndex = table.size() - 1;
    std::size_t i = static_cast<std::size_t>(-1);
    do {
        ++i;
        // Through a float on purpose: the thousands counted must match what the float money
        // shows for the same amount.
        const double widened = static_cast<double>(static_cast<float>(magnitude));
        magnitude = static_cast<std::int64_t>(std::trunc(widened * 0.001));
    } while (i < lastIndex && magnitude > 999);
    WriteWhole(isNegative, static_cast<std::uint64_t>(magnitude), strVal);
    symbol.assign(table[i]);
}

void ShortScale::ParseFloatInternal(float value, std::string& strVal, std::string& symbol,
                                    std::int32_t precision, float startShortScale, bool useSymbol) {
    // The float worker scales by the single-precision 0.001f in single precision.
    ParseRealInternal(value, strVal, symbol, precision, startShortScale, useSymbol, 0.001f);
}

void ShortScale::ParseDoubleInternal(double value, std::string& strVal, std::string& symbol,
                                     std::int32_t precision, double startShortScale,
                                     bool useSymbol) {
    ParseRealInternal(value, strVal, symbol, precision, startShortScale, useSymbol, 0.001);
}

template <typename Real>
void ShortScale::ParseRealInternal(Real value, std::string& strVal, std::string& symbol,
                                   std::int32_t precision, Real startShortScale, bool useSymbol,
                                   Real thousandth) {
    precision = std::max(precision, 0);
    const double scale = static_cast<double>(Pow10Float(precision));
    Real sign = 1;
    Real magnitude = value;
    if (value < 0) {
        magnitude = -value;
        sign = -1;
    } else if (!(value > 0)) {  // zero, and a value that is not a number
        SetWord(strVal, "0");
        symbol.clear();
        return;
    }
    if (magnitude < static_cast<Real>(1000) || magnitude < startShortScale) {
        // sign × magnitude is formed in the worker's own precision, then widened.
        FormatTruncated(static_cast<double>(sign * magnitude), scale, precision, strVal);
        symbol.clear();
        return;
    }
    const std::span<const std::string_view> table = Table(useSymbol);
    // An infinite amount is never below any threshold or below 1000 after a division: it runs
    // to the table's last word and prints as the infinity it still is.
    const std::size_t i = ScaleDown(magnitude, table.size() - 1, thousandth);
    if (std::isinf(magnitude)) {
        SetWord(strVal, sign < 0 ? "-Infinity" : "Infinity");
    } else {
        FormatTruncated(static_cast<double>(sign * magnitude), scale, precision, strVal);
    }
    symbol.assign(table[i]);
}

void ShortScale::FormatTruncated(double value, double scale, std::int32_t precision,
                                 std::string& out) {
    double truncated = value;
    const double scaled = value * scale;
    // With a huge precision the factor or the product overflows; the cut toward minus infinity
    // then happens on the decimal digits instead.
    const bool isCutPending = !std::isfinite(scaled);
    if (!isCutPending) {
        const double count = std::floor(scaled);
        if (count == 0.0) {
            out.clear();
            return;
        }
        if (precision <= maxExactPrecision && std::fabs(count) < maxExactCount) {
            // count / scale reduced to 15 significant digits is count with `precision` fraction
            // digits exactly, so print the integer count and place the point.
            auto steps = static_cast<std::uint64_t>(std::fabs(count));
            int fractionDigits = precision;
            while (fractionDigits > 0 && steps % 10 == 0) {
                steps /= 10;
                --fractionDigits;
            }
            char buffer[24];
            char* end = buffer + sizeof(buffer);
            char* begin = end;
            do {
                *--begin = static_cast<char>('0' + steps % 10);
                steps /= 10;
            } while (steps != 0);
            const auto length = static_cast<int>(end - begin);
            WriteDigits(count < 0.0, std::string_view(begin, static_cast<std::size_t>(length)),
                        length - fractionDigits, out);
            return;
        }
        truncated = count / scale;
    }
    const bool isNegative = truncated < 0.0;

    // "d.dddddddddddddde+XXX": exactly 15 significant digits, correctly rounded.
    char text[32];
    std::snprintf(text, sizeof(text), "%.14e", std::fabs(truncated));
    char digits[15];
    digits[0] = text[0];
    std::copy(text + 2, text + 16, digits + 1);
    const int exponent = std::atoi(text + 17);
    int integerDigits = exponent + 1;

    // Cut the 15 digits to at most `precision` fraction digits. After the floor this only
    // removes the noise of the division, so it rounds halves away from zero; a pending cut
    // floors, which moves a negative value away from zero when any dropped digit is set.
    const std::int64_t keep = static_cast<std::int64_t>(integerDigits) + precision;
    int count = 15;
    if (keep < count) {
        const int kept = static_cast<int>(std::max<std::int64_t>(keep, 0));
        bool isRoundingUp = false;
        if (isCutPending) {
            isRoundingUp = isNegative && std::any_of(digits + kept, digits + 15,
                                                     [](char digit) { return digit != '0'; });
        } else {
            isRoundingUp = keep >= 0 && digits[kept] >= '5';
        }
        count = kept;
        if (isRoundingUp) {
            int k = count - 1;
            while (k >= 0 && digits[k] == '9') {
                --k;
            }
            if (k < 0) {
                // All kept digits were nines, or none was kept: one step of 10^-precision.
                digits[0] = '1';
                count = 1;
                integerDigits = kept + 1 - precision;
            } else {
                ++digits[k];
                count = k + 1;
            }
        }
    }
    while (count > 0 && digits[count - 1] == '0') {
        --count;
    }
    if (count == 0) {
        out.clear();
        return;
    }
    WriteDigits(isNegative, std::string_view(digits, static_cast<std::size_t>(count)),
                integerDigits, out);
}

void ShortScale::WriteWhole(bool isNegative, std::uint64_t magnitude, std::string& out) {
    if (magnitude == 0) {
        out.clear();
        return;
    }
    char buffer[24];
    char* end = buffer + sizeof(buffer);
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const auto length = static_cast<int>(end - begin);
    WriteDigits(isNegative, std::string_view(begin, static_cast<std::size_t>(length)), length, out);
}

void ShortScale::WriteDigits(bool isNegative, std::string_view digits, int integerDigits,
                             std::string& out) {
    const NumberFormat& format = Format();
    const auto digitCount = static_cast<int>(digits.size());
    const int groups = integerDigits > 3 ? (integerDigits - 1) / 3 : 0;
    const int fractionDigits = digitCount - std::max(integerDigits, 0);
    std::size_t length = (isNegative ? 1 : 0) +
                         static_cast<std::size_t>(std::max(integerDigits, 0)) +
                         static_cast<std::size_t>(groups) * format.groupSeparator.size();
    if (fractionDigits > 0) {
        length += format.decimalSeparator.size() + static_cast<std::size_t>(fractionDigits) +
                  static_cast<std::size_t>(std::max(-integerDigits, 0));
    }
    out.clear();
    out.reserve(length);
    if (isNegative) {
        out += '-';
    }
    for (int i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0) {
            out += format.groupSeparator;
        }
        // Digits past the significant ones are the zeros of a large integer part.
        out += i < digitCount ? digits[static_cast<std::size_t>(i)] : '0';
    }
    if (fractionDigits > 0) {
        out += format.decimalSeparator;
        out.append(static_cast<std::size_t>(std::max(-integerDigits, 0)), '0');
        out.append(digits.substr(static_cast<std::size_t>(std::max(integerDigits, 0))));
    }
}
