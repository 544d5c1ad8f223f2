/*
 * Parses script words strictly into bounded numbers, with Read deciding and both Check and Get
 * built on its answer.
 */
#include "platform/headless/script_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace platform {

template <class T>
std::optional<T> ScriptNumber<T>::Read(const std::string& word) const {
    T value{};
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // A partial parse is refused too: "12x" stops at the x, short of the end.
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "nan", which would pass the range test below because both comparisons
        // are false.
        if (!std::isfinite(value)) return std::nullopt;
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

template <class T>
std::string ScriptNumber<T>::Check(const std::string& word) const {
    if (Read(word)) return "";
    std::ostringstream text;
    // The default six digits would print a double bound of 1234567 as 1.23457e+06.
    text.precision(15);
    text << "needs " << what << " in " << min << ".." << max << ", got " << word;
    return text.str();
}

template <class T>
T ScriptNumber<T>::Get(const std::string& word) const {
    if (auto value = Read(word)) return *value;
    throw std::invalid_argument(Check(word));
}

// The template bodies live here, so another number type needs its own line or it will not link.
template struct ScriptNumber<int>;
template struct ScriptNumber<double>;

bool LooksWhole(const std::string& word) {
    // A lone "-" gives digits = 1 and size 1, so it is not whole.
    size_t digits = !word.empty() && word[0] == '-' ? 1 : 0;
    return word.size() > digits &&
           std::all_of(word.begin() + static_cast<long>(digits), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace platform
