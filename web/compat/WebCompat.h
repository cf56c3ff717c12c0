// Included before every source file of the web build: what emscripten's libc++ 13 lacks of
// C++20 (std::bit_cast, and to_chars / from_chars of floating-point numbers), in the standard
// names, so the game's sources stay the same on every target.
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

namespace castelli_web {

// The shortest text that reads back to the same value, as std::to_chars writes it: of the
// plain and the exponent forms, the shorter (plain on a tie).
template <class T>
to_chars_result shortest(char* first, char* last, T value, int maxDigits) {
    char best[64] = {};
    if (std::isnan(value) || std::isinf(value)) {
        std::snprintf(best, sizeof best, "%s%s", std::signbit(value) ? "-" : "",
                      std::isnan(value) ? "nan" : "inf");
    } else {
        for (int digits = 1; digits <= maxDigits; ++digits) {
            std::snprintf(best, sizeof best, "%.*e", digits - 1, double(value));
            if (T(std::strtod(best, nullptr)) == value) break;
        }
        // `best` holds d.ddde±XX; write the plain form too and keep the shorter.
        char* e = std::strchr(best, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        std::string mantissa(best, e ? std::size_t(e - best) : std::strlen(best));
        const bool negative = mantissa[0] == '-';
        if (negative) mantissa.erase(0, 1);
        std::string digitsOnly;
        for (char c : mantissa)
            if (c != '.') digitsOnly += c;
        std::string plain;
        const int n = int(digitsOnly.size());
        if (exponent >= n - 1) {
            plain = digitsOnly + std::string(std::size_t(exponent - n + 1), '0');
        } else if (exponent >= 0) {
            plain = digitsOnly.substr(0, std::size_t(exponent + 1)) + "." +
                    digitsOnly.substr(std::size_t(exponent + 1));
        } else {
            plain = "0." + std::string(std::size_t(-exponent - 1), '0') + digitsOnly;
        }
        char scientific[64];
        std::snprintf(scientific, sizeof scientific, "%s%se%c%02d", digitsOnly.substr(0, 1).c_str(),
                      n > 1 ? ("." + digitsOnly.substr(1)).c_str() : "", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        const std::string text =
            (negative ? "-" : "") +
            (plain.size() <= std::strlen(scientific) ? plain : std::string(scientific));
        std::snprintf(best, sizeof best, "%s", text.c_str());
    }
    const std::size_t size = std::strlen(best);
    if (std::size_t(last - first) < size) return {last, errc::value_too_large};
    std::memcpy(first, best, size);
    return {first + size, errc()};
}

template <class T>
from_chars_result parse(const char* first, const char* last, T& value) {
    // from_chars takes no blanks, no '+' and no hexadecimal in the general format.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE ||
        (std::is_same_v<T, float> && std::isfinite(parsed) && std::fabs(parsed) > 3.4028235e38))
        return {stop, errc::result_out_of_range};
    value = T(parsed);
    return {stop, errc()};
}

}  // namespace castelli_web

inline to_chars_result to_chars(char* first, char* last, float value) {
    return castelli_web::shortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return castelli_web::shortest(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return castelli_web::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return castelli_web::parse(first, last, value);
}

}  // namespace std
#endif
