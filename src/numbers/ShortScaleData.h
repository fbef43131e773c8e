// The two halves of a short-scale text kept apart, so a label can style the number and the word
// differently.
#pragma once

#include <string>

struct ShortScaleData {
    std::string value;   // the number part, already formatted ("1.234")
    std::string symbol;  // the word or abbreviation after it ("m"); empty when written out in full
};
