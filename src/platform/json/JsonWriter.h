// The one writer of machine-read JSON text (the analytics log, the script dump and listings): a
// flat object built key by key, with strings escaped for any bytes and numbers written
// independently of the locale, exactly enough to read back the same value, and null for NaN or
// infinities, which JSON cannot hold.
#pragma once

#include <cstddef>
#include <string>

class JsonWriter {
public:
    // Adds a key with a value that is already JSON text (a quoted string, a list, an object).
    void Add(const char* key, const std::string& rawValue);
    void Add(const char* key, float value) { Add(key, Number(value)); }
    void Add(const char* key, double value) { Add(key, Number(value)); }
    void Add(const char* key, int value) { Add(key, std::to_string(value)); }
    void Add(const char* key, long value) { Add(key, std::to_string(value)); }
    void Add(const char* key, long long value) { Add(key, std::to_string(value)); }
    void Add(const char* key, std::size_t value) { Add(key, std::to_string(value)); }
    void Add(const char* key, bool value) { Add(key, std::string(value ? "true" : "false")); }
    // The object's text, "{}" when nothing was added.
    std::string Close() const;

    // A JSON string literal, quotes included, for any bytes: invalid UTF-8 becomes U+FFFD.
    static std::string Quote(const std::string& text);
    // The shortest decimal that reads back as the same float; "null" for NaN and infinities.
    static std::string Number(float value);
    // The same for a double (up to 17 significant digits).
    static std::string Number(double value);
    // Reads a decimal number written with '.' whatever the locale: no hex, no inf or nan, nothing
    // before or after it. False when the text is not such a number or out of range.
    static bool ParseNumber(const std::string& text, double& out);

private:
    std::string text;
};
