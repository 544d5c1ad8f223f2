#include "screens/hint_setting.h"

#include "frame/initializer.h"

namespace sixrooms::screens {

const std::map<int, HintSettingBase>& HintSetting::hintSetting() {
    static const std::map<int, HintSettingBase> table = {
    {1, {"ネコがいる部屋の棚の上の魔女人形が一体足りないようです",
         "本棚の一番下の本を右に移動すると小さな扉が現れます。ドアノブの代わりになるようなものはありませんか？",
         "小人の絵画の右上にクローバーの押ピンが刺さってます。これをドアに使用して扉を開き、魔女人形を入手しましょう"}},
    {2, {"ネコがいる部屋の扉の謎を解きましょう",
         "赤い魔女人形を、他の魔女人形が並んでいる場所に設置しましょう。すると人形の目に変化が…？",
         "人形の黒目の位置がヒントになっています。左から、それぞれ上下中上にレバーの位置を合わせましょう"}},
    {3, {"階段がある部屋の壁の小窓の謎を解きましょう",
         "パネルと同じ絵柄のものをどこかで見ませんでしたか？",
         "3枚のカードが、壁の額縁、階段の上、床にあります。そのカードの絵柄を高さの順に並べましょう。答えは上から蝙蝠→帽子→猫"}},
    {4, {"きのこのある部屋の小箱の謎を解きましょう",
         "本棚がある部屋の小人の絵画をよく見てみましょう",
         "小人の服の模様と対応する色に木の実の色を合わせましょう。答えは左から、青・ピンク・緑・橙"}},
    {5, {"きのこがある部屋のパレットの謎を解きましょう",
         "バラの葉っぱを食べたがってる生き物がいませんでしたか？",
         "「かじられた葉っぱ」をネコがいる部屋の小鳥の絵画に使用すると、葉の隙間から色が見えます。その色とパレットの色を合わせましょう。答えは左から、橙・黄・ピンク・水色・青"}},
    {6, {"階段がある部屋の扉の鍵を開けましょう",
         "キャンバスから手に入れた「りんごのプレート」をどこかに使いましょう",
         "ネコがいる部屋の棚の窪みに「りんごのプレート」を使用すると扉が開いて中から「チーズ」が入手できます。それを本棚の小さな扉に居るねずみくんに渡して釣り針を貰います。「針のない釣り竿」と「釣り針」を合成して「釣り竿」を入手し、それを使ってネコがいる部屋の床下に落ちてる鍵を入手しましょう"}},
    {7, {"ソファーがある部屋のうさぎの戸棚の謎を解きましょう",
         "鏡がある部屋の戸棚のうさぎ人形と似た配色のものをどこかで見ませんでしたか？",
         "ソファーがある部屋の右側のガーランドを拡大すると旗に数字がかいてあります。その旗の数字の順番にうさぎの人形が持ってるプラカードの文字を読みましょう。答えは「PURE」です"}},
    {8, {"ソファーがある部屋のフクロウの時計の謎を解きましょう",
         "鏡がある部屋のテーブルのパイをよく見てみましょう",
         "パイの切り口と皿の模様の色、時計の長針が赤、短針が緑であることから、答えは03:00もしくは15:00となります。"}},
    {9, {"鏡の窪みに水晶玉をはめこみましょう",
         "階段の下の樽の中に何かが入っているようです",
         "トンカチを使って樽の蓋を割ると中からハートの水晶玉が入手できます"}},
    {10, {"きのこの部屋の上部の水晶玉を入手しましょう",
         "ソファーのクッションの下にヒントが隠されています",
         "鏡の部屋のラグの左上をタップすると、裏側が表示されて「ラグ」が入手できます。ネコがいる部屋の棚の奥のネジで止められた板にドライバーを使用すると板が外れて、奥から「バラの香水」が入手できます。きのこに「ラグ」→「バラの香水」の順で使用するとキノコが大きくなって、水晶玉が取れるようになります"}},
    {11, {"鏡の謎を解きましょう",
         "上下に水晶玉をはめて、上下左右の水晶玉の絵柄をよく見てみましょう。どこかで似たようなものを見ませんでしたか？",
         "きのこの部屋のイーゼルをよく見ると、水晶玉と同じ柄の絵が入っています、その絵の色と水晶玉の色を合わせましょう。答えは上:青、左右:黄色、下:ピンク"}},
    };
    return table;
}

const std::map<int, HintSettingBase>& HintSetting::hintSetting_Overseas() {
    static const std::map<int, HintSettingBase> table = {
    {1, {"One of the witch dolls on the shelf in the room with the cat seems to be missing.",
         "Slide the bottom book of the bookshelf to the right and a small door appears. Is there anything "
         "that could serve as its doorknob?",
         "A clover pushpin is stuck in the top right of the dwarf painting. Use it on the small door to "
         "open it, and take the witch doll."}},
    {2, {"Solve the puzzle of the door in the room with the cat.",
         "Put the red witch doll beside the other witch dolls. Then look at their eyes...",
         "Where each doll's pupils look is the clue. From the left, set the levers to up, down, middle "
         "and up."}},
    {3, {"Solve the puzzle of the little window in the wall of the room with the stairs.",
         "Have you seen the pictures on the panels somewhere else?",
         "Three cards are hidden: in the picture frame on the wall, at the top of the stairs and on the "
         "floor. Order their pictures by height. From the top: bat, hat, cat."}},
    {4, {"Solve the puzzle of the little box in the room with the mushrooms.",
         "Take a good look at the dwarf painting in the room with the bookshelf.",
         "Match the colours of the nuts to the colours that go with the patterns on the dwarfs' clothes. "
         "From the left: blue, pink, green, orange."}},
    {5, {"Solve the puzzle of the palette in the room with the mushrooms.",
         "Did you meet a creature that longs to eat a rose leaf?",
         "Use the gnawed leaf on the bird picture in the room with the cat: colours show through the "
         "holes in the leaf. Set the palette to those colours. From the left: orange, yellow, pink, "
         "light blue, blue."}},
    {6, {"Unlock the door of the room with the stairs.",
         "Use the apple plate you got from the canvas somewhere.",
         "Use the apple plate on the hollow of the shelf in the room with the cat: its door opens and you "
         "get the cheese. Give it to the mouse behind the small door of the bookshelf, and he gives you "
         "a fishing hook. Combine the rod without a hook with the hook to make a fishing rod, and use it "
         "to fish up the key under the floor of the room with the cat."}},
    {7, {"Solve the puzzle of the rabbit cupboard in the room with the sofa.",
         "Have you seen anything coloured like the rabbit dolls on the cupboard in the room with the "
         "mirror?",
         "Zoom in on the garland on the right of the room with the sofa: its flags carry numbers. Read "
         "the letters on the rabbit dolls' placards in the order of those numbers. The answer is PURE."}},
    {8, {"Solve the puzzle of the owl clock in the room with the sofa.",
         "Take a good look at the pie on the table in the room with the mirror.",
         "The cut of the pie and the colours of the plate's pattern, with the clock's long hand red and "
         "its short hand green, give the time: 03:00 or 15:00."}},
    {9, {"Fit a crystal ball into the hollow of the mirror.",
         "Something seems to be inside the barrel under the stairs.",
         "Break the lid of the barrel with the hammer and take the heart crystal ball from inside."}},
    {10, {"Get the crystal ball at the top of the room with the mushrooms.",
          "A hint is hidden under the cushion of the sofa.",
          "Tap the top left corner of the rug in the room with the mirror: it turns over and you get the "
          "rug. Use the screwdriver on the screwed board at the back of the shelf in the room with the "
          "cat: it comes off and you get the rose perfume. Use the rug, then the rose perfume, on the "
          "mushroom: it grows, and you can reach the crystal ball at last."}},
    {11, {"Solve the puzzle of the mirror.",
          "Fit the crystal balls at the top and the bottom, then look closely at the patterns of the "
          "four balls. Have you seen anything like them?",
          "Look closely at the easel in the room with the mushrooms: its painting has the same pattern "
          "as the crystal balls. Match the balls' colours to the painting. The answer: top blue, left "
          "and right yellow, bottom pink."}},
    };
    return table;
}

HintSettingBase HintSetting::GetHintData(int hintID) {
    const auto& table = frame::Initializer::IsJapanese() ? hintSetting() : hintSetting_Overseas();
    if (auto row = table.find(hintID); row != table.end()) return row->second;
    if (auto row = hintSetting().find(hintID); row != hintSetting().end()) return row->second;
    return {};
}

}  // namespace sixrooms::screens
