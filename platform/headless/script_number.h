#pragma once
// The one reader of numbers in script lines: the whole word in decimal (std::from_chars), finite, and
// inside the range of the argument it stands for. Checkers call Check; handlers call Get.
#include <optional>
#include <string>

namespace platform {

template <class T>  // int or double
struct ScriptNumber {
    T min, max;
    const char* what;  // what the number stands for, in error texts ("a frame count")

    // The number, or nothing when the word is not one or is out of range.
    std::optional<T> Read(const std::string& word) const;
    // "" when the word is fine, else what is wrong with it.
    std::string Check(const std::string& word) const;
    // The number; throws std::invalid_argument with Check's text when the word is unusable.
    T Get(const std::string& word) const;
};

// True when the word is written as a whole number (an optional '-', then digits), in range or not.
bool LooksWhole(const std::string& word);

}  // namespace platform
