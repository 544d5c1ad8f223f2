#pragma once
// Looking a row up in the player's language, falling back to the Japanese table, so a row the
// overseas table lacks never goes missing.
#include <map>

#include "frame/initializer.h"

namespace sixrooms::game {

// A copy of the row under `key`: from `overseas` outside Japanese when it has one, else from `japanese`,
// else a default row.
template <class Key, class Row>
Row RowInLanguage(const std::map<Key, Row>& japanese, const std::map<Key, Row>& overseas, const Key& key) {
    if (!frame::Initializer::IsJapanese()) {
        if (auto it = overseas.find(key); it != overseas.end()) return it->second;
    }
    if (auto it = japanese.find(key); it != japanese.end()) return it->second;
    return Row{};
}

}  // namespace sixrooms::game
