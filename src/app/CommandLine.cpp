/*
 * Turns the launch arguments into a CommandLine, or into one error message and no result. Parse
 * walks the list once, and a flag that takes a value pulls the next argument through a small
 * lambda, which moves the walk on. Numbers, window sizes, ad settings and smoothing modes are
 * checked here, so a bad value stops the launch options from being built at all. Parsing ends at
 * the first mistake, and of a flag given twice the last value stands.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "platform/ads/AdOptions.h"
#include "platform/render/Renderer.h"

namespace {

// Takes the whole text as a decimal number or fails: "12" passes, while "12a", an empty text and a
// number too large for long long do not. As strtoll does, it lets leading spaces and a sign
// through, so callers check the range themselves. On failure out may already have been
// overwritten.
bool ParseInteger(const std::string& text, long long& out) {
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

// "WIDTHxHEIGHT", each side within the window's limits.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // Splits at the first x: "540x960" gives 540 and 960. "540x" fails on its empty second half,
    // and "540x960x2" because "960x2" is not a whole number.
    const std::size_t split = text.find('x');
    long long width = 0;
    long long height = 0;
    if (split == std::string::npos || !ParseInteger(text.substr(0, split), width) ||
        !ParseInteger(text.substr(split + 1), height)) {
        return std::nullopt;
    }
    // Compared as long long, before the narrowing to int below, so a huge side is refused instead
    // of wrapping into the range.
    auto fits = [](long long side) {
        return side >= CommandLine::MinWindowSide && side <= CommandLine::MaxWindowSide;
    };
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

// Tests the text with the parser AdOptions itself uses and drops both the result and the message;
// Parse supplies its own wording.
bool IsValidAds(const std::string& text) {
    std::string ignored;
    return AdOptions::FromFlag(text, ignored).has_value();
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: plinkwell [--headless] [--frames N] [--seed N] [--data-dir DIR] [--script "
           "FILE]\n"
           "                 [--screenshot FILE] [--ads always|never|FRACTION] "
           "[--debug-controls]\n"
           "                 [--anti-aliasing auto|off|smooth|multisample]\n"
           "                 [--window-size WIDTHxHEIGHT]\n"
           "       plinkwell [--data-dir DIR] --export-save FILE | --import-save FILE\n"
           "       plinkwell --version | --help\n";
}

std::string CommandLine::VersionLine() {
    std::string line = "plinkwell ";
    line += PLINKWELL_VERSION;
    line += '\n';
    return line;
}

// The caller must pass error in empty: several branches keep a text already in it, taking it for
// the one set by the value lambda.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Fetches the flag's value and steps i past it, so the loop does not read it as a flag.
        // The next argument is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        long long number = 0;
        if (flag == "--headless") {
            result.isHeadless = true;
        } else if (flag == "--frames") {
            if (!value(text) || !ParseInteger(text, number) || number < 0) {
                // A missing value has already set "--frames needs a value", which is kept; the
                // general wording is for a value that is there but wrong.
                error =
                    error.empty() ? "--frames takes a whole number of frames, 0 or more" : error;
                return std::nullopt;
            }
            result.frames = static_cast<long>(number);
        } else if (flag == "--seed") {
            if (!value(text) || !ParseInteger(text, number) || number < 0) {
                error = error.empty() ? "--seed takes a whole number, 0 or more" : error;
                return std::nullopt;
            }
            // Read as a signed number and refused below 0, so the cast is exact and the largest
            // seed is 9223372036854775807.
            result.seed = static_cast<std::uint64_t>(number);
        } else if (flag == "--data-dir") {
            if (!value(text)) {
                return std::nullopt;
            }
            // An empty name would silently mean the default directory.
            if (text.empty()) {
                error = "--data-dir needs a directory name, not an empty one";
                return std::nullopt;
            }
            result.dataDir = text;
        } else if (flag == "--export-save" || flag == "--import-save") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (text.empty()) {
                error = flag + " needs a file name";
                return std::nullopt;
            }
            (flag == "--export-save" ? result.exportSave : result.importSave) = text;
        } else if (flag == "--script") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (text.empty()) {
                error = "--script needs a file name";
                return std::nullopt;
            }
            result.scriptPath = text;
        } else if (flag == "--screenshot") {
            if (!value(text)) {
                return std::nullopt;
            }
            result.screenshotPath = text;
        } else if (flag == "--version") {
            // Just noted, and the walk goes on: "--version --bogus" still ends in the unknown flag
            // error.
            result.isVersion = true;
        } else if (flag == "--help") {
            result.isHelp = true;
        } else if (flag == "--render-icon") {
            if (!value(text)) {
                return std::nullopt;
            }
            result.iconDir = text;
        } else if (flag == "--debug-controls") {
            result.isDebugControls = true;
        } else if (flag == "--anti-aliasing") {
            // The parsed mode is thrown away; the call checks the word, and the text itself is
            // what the result carries.
            Renderer::AntiAliasing ignored = Renderer::AntiAliasing::Auto;
            if (!value(text) || !Renderer::ParseAntiAliasing(text, ignored)) {
                error = error.empty() ? "--anti-aliasing takes auto, off, smooth or multisample"
                                      : error;
                return std::nullopt;
            }
            result.antiAliasing = text;
        } else if (flag == "--window-size") {
            std::optional<std::pair<int, int>> size;
            // The assignment sits inside the test: an empty optional counts as false, and it is
            // not reached when the value is missing.
            if (!value(text) || !(size = ParseWindowSize(text))) {
                error = error.empty() ? "--window-size takes WIDTHxHEIGHT in pixels, each side " +
                                            std::to_string(MinWindowSide) + " to " +
                                            std::to_string(MaxWindowSide)
                                      : error;
                return std::nullopt;
            }
            result.windowSize = size;
        } else if (flag == "--ads") {
            if (!value(text) || !IsValidAds(text)) {
                error = error.empty() ? "--ads takes always, never or a fill rate between 0 and 1"
                                      : error;
                return std::nullopt;
            }
            result.ads = text;
        } else {
            // A stray word without dashes ends up here too, since there are no positional
            // arguments.
            error = "unknown flag " + flag;
            return std::nullopt;
        }
    }
    return result;
}
