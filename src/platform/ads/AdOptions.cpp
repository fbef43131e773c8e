#include "platform/ads/AdOptions.h"

#include <locale>
#include <sstream>

std::optional<AdOptions> AdOptions::FromFlag(const std::string& text, std::string& error) {
    AdOptions result;
    if (text == "always") {
        result.fillMode = AdFillMode::Always;
        return result;
    }
    if (text == "never") {
        result.fillMode = AdFillMode::Never;
        return result;
    }
    // The classic locale, because the game switches the process to the user's locale at start-up
    // and "0.5" must not stop parsing where the decimal separator is a comma.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double rate = -1.0;
    in >> rate;
    const bool isWholeText = !in.fail() && in.peek() == std::char_traits<char>::eof();
    if (text.empty() || !isWholeText || !(rate >= 0.0 && rate <= 1.0)) {
        error = "--ads takes always, never or a fill rate between 0 and 1, not \"" + text + "\"";
        return std::nullopt;
    }
    result.fillMode = AdFillMode::Rate;
    result.fillRate = static_cast<float>(rate);
    return result;
}
