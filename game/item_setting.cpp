/*
 * Keeps the fixed table of sixteen items and serves it as rows in two languages. Build turns the
 * table into two maps keyed by item number, one with Japanese names and one with English names,
 * and must run before GetItemData can find anything. A lookup takes the row for the language in
 * use and then the picture names from the Japanese map.
 */
#include "game/item_setting.h"

#include "game/language_table.h"

namespace sixrooms::game {
namespace {
// The last two fields are the partner's number and the result's number; both are -1 for an item
// that cannot be combined.
struct Row {
    int number;
    const char* japanese;
    const char* english;
    bool isSynthesis;
    int synthesisNumber;
    int completionNumber;
};

// Items 7 and 8 name each other as partner and share the result 9, so combining works from either
// one's popup. The zero-width spaces in the Japanese names are invisible and mark places where a
// line may break.
constexpr Row kRows[] = {
    {1, "クローバーの\u200B押しピン", "Clover Thumbtack", false, -1, -1},
    {2, "魔女人形", "Witch Doll", false, -1, -1},
    {3, "バラの\u200B葉っぱ", "Rose Leaf", false, -1, -1},
    {4, "かじられた\u200B葉っぱ", "Gnawed Leaf", false, -1, -1},
    {5, "りんごの\u200Bプレート", "Apple Plate", false, -1, -1},
    {6, "チーズ", "Cheese", false, -1, -1},
    {7, "釣り針", "Fishing Hook", true, 8, 9},
    {8, "針のない\u200B釣り竿", "Fishing Rod without a Hook", true, 7, 9},
    {9, "釣り竿", "Fishing Rod", false, -1, -1},
    {10, "鍵", "Key", false, -1, -1},
    {11, "トンカチ", "Hammer", false, -1, -1},
    {12, "ハートの\u200B水晶玉", "Heart Crystal Ball", false, -1, -1},
    {13, "ドライバー", "Screwdriver", false, -1, -1},
    {14, "バラの\u200B香水", "Rose Perfume", false, -1, -1},
    {15, "ラグ", "Rug", false, -1, -1},
    {16, "りんごの\u200B水晶玉", "Apple Crystal Ball", false, -1, -1},
};

ItemSettingBase MakeRow(const Row& r, const char* name) {
    ItemSettingBase row;
    row.itemNumber = r.number;
    row.itemName = name;
    row.itemImage = "Item_" + std::to_string(r.number);
    row.itemGetImage = "ItemGet_" + std::to_string(r.number);
    row.isSynthesis = r.isSynthesis;
    row.synthesisNumber = r.synthesisNumber;
    row.completionNumber = r.completionNumber;
    return row;
}
}  // namespace

void ItemSetting::Build() {
    // Clearing first lets Build run again without keeping old rows.
    itemSetting.clear();
    itemSetting_Overseas.clear();
    for (const auto& r : kRows) {
        itemSetting[r.number] = MakeRow(r, r.japanese);
        itemSetting_Overseas[r.number] = MakeRow(r, r.english);
    }
}

ItemSettingBase ItemSetting::GetItemData(int itemID) const {
    ItemSettingBase row = RowInLanguage(itemSetting, itemSetting_Overseas, itemID);
    // An unknown number has no Japanese row, so what RowInLanguage returned is passed on
    // unchanged.
    if (auto ja = itemSetting.find(itemID); ja != itemSetting.end()) {
        row.itemImage = ja->second.itemImage;
        row.itemGetImage = ja->second.itemGetImage;
    }
    return row;
}

}  // namespace sixrooms::game
