/*
 * Copies the text in one pass, turning each exact lower-case break tag into a newline.
 */
#include "platform/ui/Text.h"

std::string Text::ExpandLineBreaks(const std::string& markup) {
    static const std::string kBreak = "<br>";
    std::string expanded;
    expanded.reserve(markup.size());
    std::size_t from = 0;
    for (std::size_t at = markup.find(kBreak); at != std::string::npos;
         at = markup.find(kBreak, from)) {
        expanded.append(markup, from, at - from);
        expanded.push_back('\n');
        from = at + kBreak.size();
    }
    // Adds what follows the last tag, or the whole text without one.
    expanded.append(markup, from, std::string::npos);
    return expanded;
}
