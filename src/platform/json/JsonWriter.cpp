#include "platform/json/JsonWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one (stray
// continuation bytes, overlong forms, surrogates, code points above U+10FFFF, cut-off ends).
std::size_t ValidUtf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

template <typename Real>
std::string ShortestText(Real value, int mostDigits) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // The classic locale on both sides, so neither the process's C locale nor the global C++
    // one can bring in a decimal comma or digit grouping.
    std::string text;
    for (int precision = 1; precision <= mostDigits; ++precision) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << value;
        text = out.str();
        std::istringstream back(text);
        back.imbue(std::locale::classic());
        Real read = 0;
        back >> read;
        if (read == value) {
            break;
        }
    }
    // Whole numbers that the shortest form would write with an exponent (2e+01) are written
    // out in full, as people and tools expect of counts and prices.
    if (text.find('e') != std::string::npos && std::fabs(value) < static_cast<Real>(1e16) &&
        std::fabs(value) >= static_cast<Real>(1)) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.setf(std::ios::fixed);
        out.precision(0);
        out << value;
        text = out.str();
    }
    return text;
}

}  // namespace

void JsonWriter::Add(const char* key, const std::string& rawValue) {
    text += text.empty() ? "{" : ",";
    text += Quote(key);
    text += ":";
    text += rawValue;
}

std::string JsonWriter::Close() const {
    return text.empty() ? "{}" : text + "}";
}

std::string JsonWriter::Quote(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else if (c >= 0x80) {
                    const std::size_t length = ValidUtf8Length(text, i);
                    if (length == 0) {
                        out += "\\ufffd";
                        ++i;
                    } else {
                        out.append(text, i, length);
                        i += length;
                    }
                    continue;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += "\"";
    return out;
}

std::string JsonWriter::Number(float value) {
    return ShortestText(value, 9);
}

std::string JsonWriter::Number(double value) {
    return ShortestText(value, 17);
}

bool JsonWriter::ParseNumber(const std::string& text, double& out) {
    // Only digits, one '.', a sign and an exponent: the stream would also take what JSON and
    // scripts do not mean as numbers.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) {
        return false;
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}
