// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_title_translation.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "katakana_reading.h"

namespace {

// One vocabulary entry, looked up by its lower-case English form.
struct Word {
    std::string_view english;  // lower case
    std::string_view japanese;
    std::string_view chinese;  // empty: left out in Chinese (articles)
};

// Words common in arcade game titles.
constexpr Word kWords[] = {
    {"a", "ア", ""},
    {"adventure", "アドベンチャー", "大冒险"},
    {"alien", "エイリアン", "异形"},
    {"aliens", "エイリアンズ", "异形"},
    {"alpha", "アルファ", "阿尔法"},
    {"an", "アン", ""},
    {"and", "アンド", "与"},
    {"angel", "エンジェル", "天使"},
    {"arrow", "アロー", "飞箭"},
    {"assault", "アサルト", "突击"},
    {"attack", "アタック", "攻击"},
    {"baseball", "ベースボール", "棒球"},
    {"battle", "バトル", "战斗"},
    {"beast", "ビースト", "野兽"},
    {"beat", "ビート", "节拍"},
    {"big", "ビッグ", "大"},
    {"black", "ブラック", "黑色"},
    {"blade", "ブレード", "利刃"},
    {"blast", "ブラスト", "爆破"},
    {"blaster", "ブラスター", "爆破者"},
    {"block", "ブロック", "方块"},
    {"blocks", "ブロックス", "方块"},
    {"blue", "ブルー", "蓝色"},
    {"bolt", "ボルト", "霹雳"},
    {"bomb", "ボム", "炸弹"},
    {"bomber", "ボンバー", "炸弹人"},
    {"bubble", "バブル", "泡泡"},
    {"bubbles", "バブルズ", "泡泡"},
    {"candy", "キャンディ", "糖果"},
    {"cannon", "キャノン", "大炮"},
    {"carnival", "カーニバル", "嘉年华"},
    {"castle", "キャッスル", "城堡"},
    {"champion", "チャンピオン", "冠军"},
    {"championship", "チャンピオンシップ", "锦标赛"},
    {"circuit", "サーキット", "赛道"},
    {"circus", "サーカス", "马戏团"},
    {"city", "シティ", "城市"},
    {"cloud", "クラウド", "云"},
    {"comet", "コメット", "彗星"},
    {"commando", "コマンドー", "突击队"},
    {"cosmic", "コズミック", "宇宙"},
    {"crazy", "クレイジー", "疯狂"},
    {"crimson", "クリムゾン", "深红"},
    {"crystal", "クリスタル", "水晶"},
    {"cyber", "サイバー", "电子"},
    {"dance", "ダンス", "舞蹈"},
    {"danger", "デンジャー", "危险"},
    {"dark", "ダーク", "黑暗"},
    {"dash", "ダッシュ", "冲刺"},
    {"defender", "ディフェンダー", "守护者"},
    {"deluxe", "デラックス", "豪华版"},
    {"demon", "デーモン", "恶魔"},
    {"derby", "ダービー", "赛马"},
    {"dimension", "ディメンション", "次元"},
    {"double", "ダブル", "双重"},
    {"dragon", "ドラゴン", "龙"},
    {"dream", "ドリーム", "梦想"},
    {"dreams", "ドリームズ", "梦想"},
    {"drive", "ドライブ", "驾驶"},
    {"driver", "ドライバー", "车手"},
    {"dungeon", "ダンジョン", "地下城"},
    {"eagle", "イーグル", "雄鹰"},
    {"empire", "エンパイア", "帝国"},
    {"escape", "エスケープ", "逃脱"},
    {"express", "エクスプレス", "快车"},
    {"falcon", "ファルコン", "猎鹰"},
    {"fantasy", "ファンタジー", "幻想"},
    {"fighter", "ファイター", "战士"},
    {"fighters", "ファイターズ", "战士"},
    {"final", "ファイナル", "最终"},
    {"fire", "ファイアー", "火焰"},
    {"flash", "フラッシュ", "闪光"},
    {"fleet", "フリート", "舰队"},
    {"force", "フォース", "部队"},
    {"forest", "フォレスト", "森林"},
    {"fruit", "フルーツ", "水果"},
    {"fury", "フューリー", "怒火"},
    {"galactic", "ギャラクティック", "银河"},
    {"galaxy", "ギャラクシー", "银河"},
    {"garden", "ガーデン", "花园"},
    {"gate", "ゲート", "之门"},
    {"ghost", "ゴースト", "幽灵"},
    {"ghosts", "ゴースツ", "幽灵"},
    {"gold", "ゴールド", "黄金"},
    {"golden", "ゴールデン", "黄金"},
    {"golf", "ゴルフ", "高尔夫"},
    {"grand", "グランド", "大"},
    {"great", "グレート", "伟大"},
    {"green", "グリーン", "绿色"},
    {"guardian", "ガーディアン", "守护者"},
    {"guardians", "ガーディアンズ", "守护者"},
    {"gun", "ガン", "枪"},
    {"guns", "ガンズ", "枪"},
    {"hawk", "ホーク", "苍鹰"},
    {"heart", "ハート", "心"},
    {"hero", "ヒーロー", "英雄"},
    {"heroes", "ヒーローズ", "英雄"},
    {"highway", "ハイウェイ", "公路"},
    {"hunter", "ハンター", "猎人"},
    {"hyper", "ハイパー", "超级"},
    {"ice", "アイス", "冰"},
    {"in", "イン", "在"},
    {"invader", "インベーダー", "侵略者"},
    {"invaders", "インベーダーズ", "侵略者"},
    {"iron", "アイアン", "钢铁"},
    {"island", "アイランド", "岛"},
    {"jet", "ジェット", "喷气"},
    {"jewel", "ジュエル", "宝石"},
    {"jewels", "ジュエルズ", "宝石"},
    {"journey", "ジャーニー", "旅程"},
    {"jump", "ジャンプ", "跳跃"},
    {"jungle", "ジャングル", "丛林"},
    {"kid", "キッド", "小子"},
    {"kids", "キッズ", "小子"},
    {"king", "キング", "国王"},
    {"kingdom", "キングダム", "王国"},
    {"knight", "ナイト", "骑士"},
    {"knights", "ナイツ", "骑士"},
    {"land", "ランド", "大地"},
    {"laser", "レーザー", "激光"},
    {"last", "ラスト", "最后"},
    {"legend", "レジェンド", "传说"},
    {"light", "ライト", "光"},
    {"lightning", "ライトニング", "闪电"},
    {"little", "リトル", "小"},
    {"lost", "ロスト", "失落"},
    {"love", "ラブ", "爱"},
    {"machine", "マシン", "机器"},
    {"magic", "マジック", "魔法"},
    {"magical", "マジカル", "魔法"},
    {"mahjong", "麻雀", "麻将"},
    {"master", "マスター", "大师"},
    {"mega", "メガ", "超级"},
    {"melody", "メロディ", "旋律"},
    {"metal", "メタル", "金属"},
    {"meteor", "メテオ", "流星"},
    {"mighty", "マイティ", "强大"},
    {"mission", "ミッション", "任务"},
    {"monster", "モンスター", "怪兽"},
    {"monsters", "モンスターズ", "怪兽"},
    {"moon", "ムーン", "月亮"},
    {"mystery", "ミステリー", "神秘"},
    {"neon", "ネオン", "霓虹"},
    {"night", "ナイト", "夜"},
    {"ninja", "ニンジャ", "忍者"},
    {"nova", "ノヴァ", "新星"},
    {"ocean", "オーシャン", "海洋"},
    {"of", "オブ", "之"},
    {"omega", "オメガ", "欧米茄"},
    {"orbit", "オービット", "轨道"},
    {"paradise", "パラダイス", "天堂"},
    {"party", "パーティ", "派对"},
    {"patrol", "パトロール", "巡逻队"},
    {"phoenix", "フェニックス", "凤凰"},
    {"pinball", "ピンボール", "弹珠台"},
    {"pirate", "パイレーツ", "海盗"},
    {"pirates", "パイレーツ", "海盗"},
    {"planet", "プラネット", "星球"},
    {"plus", "プラス", "加强版"},
    {"power", "パワー", "力量"},
    {"prince", "プリンス", "王子"},
    {"princess", "プリンセス", "公主"},
    {"puzzle", "パズル", "拼图"},
    {"queen", "クイーン", "女王"},
    {"quest", "クエスト", "探险"},
    {"quiz", "クイズ", "问答"},
    {"racer", "レーサー", "赛车手"},
    {"racing", "レーシング", "赛车"},
    {"raid", "レイド", "突袭"},
    {"raider", "レイダー", "袭击者"},
    {"raiders", "レイダース", "袭击者"},
    {"rain", "レイン", "雨"},
    {"rainbow", "レインボー", "彩虹"},
    {"rally", "ラリー", "拉力赛"},
    {"red", "レッド", "红色"},
    {"rescue", "レスキュー", "救援"},
    {"river", "リバー", "河流"},
    {"road", "ロード", "道路"},
    {"robot", "ロボット", "机器人"},
    {"rock", "ロック", "摇滚"},
    {"rocket", "ロケット", "火箭"},
    {"run", "ラン", "奔跑"},
    {"runner", "ランナー", "跑者"},
    {"rush", "ラッシュ", "突进"},
    {"saga", "サーガ", "传奇"},
    {"sea", "シー", "大海"},
    {"shadow", "シャドウ", "暗影"},
    {"shark", "シャーク", "鲨鱼"},
    {"ship", "シップ", "战舰"},
    {"shooter", "シューター", "射手"},
    {"shot", "ショット", "射击"},
    {"silent", "サイレント", "沉默"},
    {"silver", "シルバー", "白银"},
    {"sky", "スカイ", "天空"},
    {"snow", "スノー", "雪"},
    {"soccer", "サッカー", "足球"},
    {"soldier", "ソルジャー", "士兵"},
    {"sonic", "ソニック", "音速"},
    {"sound", "サウンド", "声音"},
    {"space", "スペース", "太空"},
    {"special", "スペシャル", "特别版"},
    {"speed", "スピード", "速度"},
    {"spirit", "スピリット", "精灵"},
    {"squad", "スクワッド", "小队"},
    {"star", "スター", "星际"},
    {"stars", "スターズ", "群星"},
    {"station", "ステーション", "空间站"},
    {"steel", "スチール", "钢铁"},
    {"storm", "ストーム", "风暴"},
    {"street", "ストリート", "街头"},
    {"strike", "ストライク", "打击"},
    {"striker", "ストライカー", "前锋"},
    {"super", "スーパー", "超级"},
    {"sword", "ソード", "剑"},
    {"tale", "テイル", "物语"},
    {"tales", "テイルズ", "物语"},
    {"tank", "タンク", "坦克"},
    {"temple", "テンプル", "神殿"},
    {"tennis", "テニス", "网球"},
    {"the", "ザ", ""},
    {"thunder", "サンダー", "雷霆"},
    {"tiger", "タイガー", "猛虎"},
    {"time", "タイム", "时间"},
    {"tower", "タワー", "高塔"},
    {"train", "トレイン", "列车"},
    {"treasure", "トレジャー", "宝藏"},
    {"triple", "トリプル", "三重"},
    {"turbo", "ターボ", "涡轮"},
    {"twin", "ツイン", "双子"},
    {"twins", "ツインズ", "双子"},
    {"ultra", "ウルトラ", "究极"},
    {"universe", "ユニバース", "宇宙"},
    {"versus", "バーサス", "对决"},
    {"vs", "VS", "对"},
    {"war", "ウォー", "战争"},
    {"warrior", "ウォリアー", "勇士"},
    {"warriors", "ウォリアーズ", "勇士"},
    {"wars", "ウォーズ", "大战"},
    {"white", "ホワイト", "白色"},
    {"wild", "ワイルド", "狂野"},
    {"wind", "ウインド", "疾风"},
    {"wing", "ウイング", "之翼"},
    {"wings", "ウイングス", "之翼"},
    {"wizard", "ウィザード", "巫师"},
    {"wolf", "ウルフ", "战狼"},
    {"world", "ワールド", "世界"},
    {"yellow", "イエロー", "黄色"},
    {"zero", "ゼロ", "零"},
    {"zombie", "ゾンビ", "僵尸"},
    {"zone", "ゾーン", "地带"},
};

// Strict ascending order also rules out duplicates; FindWord's bisection relies on it.
constexpr bool WordsAreSorted() {
    for (size_t i = 1; i < std::size(kWords); ++i) {
        if (!(kWords[i - 1].english < kWords[i].english)) return false;
    }
    return true;
}
static_assert(WordsAreSorted(), "kWords is searched by bisection");

// A region or edition note; the first entry of kRegions whose word stands whole in the note
// replaces the entire note.
struct Region {
    std::string_view english;  // lower case, found anywhere in the note
    std::string_view japanese;
    std::string_view chinese;
};

// Order matters: RegionText takes the first entry of this list that matches, not the one found
// earliest in the note, so "usa" is tried before "us" and "(World, Bootleg)" reads as the world
// release.
constexpr Region kRegions[] = {
    {"japan", "(日本版)", "(日版)"},   {"world", "(海外版)", "(海外版)"},
    {"usa", "(北米版)", "(美版)"},     {"us", "(北米版)", "(美版)"},
    {"europe", "(欧州版)", "(欧版)"},  {"asia", "(アジア版)", "(亚洲版)"},
    {"bootleg", "(海賊版)", "(盗版)"}, {"prototype", "(試作版)", "(原型版)"},
    {"rev", "(改訂版)", "(修订版)"},   {"set", "(別セット)", "(另一套)"},
};

// Bisection over kWords; `lower` must already be lower case with apostrophes removed, since the
// table holds neither. Returns null when the word is not listed.
const Word* FindWord(std::string_view lower) {
    auto it = std::lower_bound(std::begin(kWords), std::end(kWords), lower,
                               [](const Word& w, std::string_view key) { return w.english < key; });
    return (it != std::end(kWords) && it->english == lower) ? &*it : nullptr;
}

// Lower-cases byte by byte with std::tolower, casting to unsigned char so bytes above 0x7F are
// valid arguments.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Apostrophes count as word characters so "Dragon's" stays one word; digits do too, so "2" or "R2"
// form words.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\''; }

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Only capital I, V and X, at most four of them, qualify: "II" and "XIV" pass, lower-case "ii"
// does not.
bool IsRomanNumeral(std::string_view text) {
    return !text.empty() && text.size() <= 4 && std::all_of(text.begin(), text.end(), [](char c) {
        return c == 'I' || c == 'V' || c == 'X';
    });
}

// A title cut into words and the punctuation between them.
struct Piece {
    // True for a run of word characters, false for a run of punctuation.
    bool is_word = false;
    std::string text;
};

// Spaces only separate pieces and are dropped; other non-word characters gather into punctuation
// runs. Example: "Pac-Man: Deluxe" gives Pac, "-", Man, ":", Deluxe.
std::vector<Piece> Cut(std::string_view title) {
    std::vector<Piece> pieces;
    size_t i = 0;
    while (i < title.size()) {
        const size_t start = i;
        if (IsWordChar(title[i])) {
            while (i < title.size() && IsWordChar(title[i])) ++i;
            pieces.push_back({true, std::string(title.substr(start, i - start))});
        } else if (title[i] == ' ') {
            ++i;
        } else {
            while (i < title.size() && !IsWordChar(title[i]) && title[i] != ' ') ++i;
            pieces.push_back({false, std::string(title.substr(start, i - start))});
        }
    }
    return pieces;
}

// Splits "Title (Japan)" into the title and the region note.
std::pair<std::string_view, std::string_view> SplitRegion(std::string_view title) {
    // Needs a ')' at the end and a '(' after the first character, so a title wholly in parentheses
    // stays whole; the last '(' is used and the note keeps its parentheses.
    if (title.size() > 2 && title.back() == ')') {
        const size_t open = title.rfind('(');
        if (open != std::string_view::npos && open > 0) {
            std::string_view base = title.substr(0, open);
            while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
            return {base, title.substr(open)};
        }
    }
    return {title, {}};
}

// `pick` chooses the Japanese or Chinese column. Example: "(USA)" lowers to "(usa)"; "japan" and
// "world" are absent, "usa" sits at 1 with '(' before and ')' after, so the note becomes the
// picked USA text.
template <typename Pick>
std::string RegionText(std::string_view note, Pick pick) {
    if (note.empty()) return {};
    const std::string lower = Lower(note);
    for (const Region& region : kRegions) {
        const size_t at = lower.find(region.english);
        if (at == std::string::npos) continue;
        const size_t end = at + region.english.size();
        // A match inside a longer word is rejected, so "us" in "(russia)" fails because 'r'
        // precedes it.
        const bool whole =
            (at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]))) &&
            (end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end])));
        if (whole) return std::string(pick(region));
    }
    // A note no entry matches, such as "(Korea)", is returned unchanged.
    return std::string(note);
}

// An empty result means the character has no full-width form and is kept as it is.
std::string_view FullWidthPunctuation(char c) {
    switch (c) {
        case ':':
            return "：";
        case '?':
            return "？";
        case '!':
            return "！";
        case '/':
            return "／";
        case '&':
            return "＆";
        case '-':
            return "－";
        case '.':
            return "．";
        case ',':
            return "、";
        default:
            return {};
    }
}

std::string Punctuation(std::string_view text) {
    std::string out;
    for (char c : text) {
        const std::string_view wide = FullWidthPunctuation(c);
        if (wide.empty()) {
            out.push_back(c);
        } else {
            out += wide;
        }
    }
    return out;
}

// Digits and Roman numerals stay as written. A possessive "'s" is cut off and read as ズ after the
// word, and remaining apostrophes are dropped before lookup: "Dragon's" looks up "dragon" and
// yields its entry plus ズ. Unlisted words get a KatakanaReading.
std::string JapaneseWord(const std::string& word) {
    if (IsDigits(word) || IsRomanNumeral(word)) return word;
    std::string lower = Lower(word);
    std::string suffix;
    if (lower.ends_with("'s")) {
        lower.resize(lower.size() - 2);
        suffix = "ズ";
    }
    lower.erase(std::remove(lower.begin(), lower.end(), '\''), lower.end());
    const Word* known = FindWord(lower);
    return (known ? std::string(known->japanese) : KatakanaReading(lower)) + suffix;
}

// Separates numbers and numerals from katakana output: only text made wholly of bytes below 0x80
// counts.
bool IsAsciiText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// `translated_any` records whether at least one word came from the vocabulary; ChineseGameTitle
// returns empty without it.
struct ChineseWords {
    std::string text;
    bool translated_any = false;
};

// Known words become their Chinese entries, unknown ones keep their own spelling, and punctuation
// turns full width.
ChineseWords ChineseOf(const std::vector<Piece>& pieces) {
    // "Legend of the Dragon" reads "Dragon's Legend" in Chinese: 龙之传说.
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        // Only an "of" that is neither first nor last splits the title, and the right part is
        // written first, joined by 之. Tracing "Legend of the Dragon": left gives 传说, right gives
        // nothing for "the" plus 龙, so the result is 龙之传说.
        if (pieces[i].is_word && Lower(pieces[i].text) == "of") {
            const std::vector<Piece> left(pieces.begin(), pieces.begin() + i);
            const std::vector<Piece> right(pieces.begin() + i + 1, pieces.end());
            const bool words_only =
                std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.is_word; });
            // The words-only test is the same for every "of", so a title with any punctuation
            // skips the reordering entirely.
            if (!words_only) break;
            ChineseWords l = ChineseOf(left);
            ChineseWords r = ChineseOf(right);
            // Each side is translated again, so a further "of" in the right part reorders that
            // part too.
            return {r.text + "之" + l.text, l.translated_any || r.translated_any};
        }
    }
    ChineseWords out;
    bool last_latin = false;
    for (const Piece& piece : pieces) {
        if (!piece.is_word) {
            out.text += Punctuation(piece.text);
            last_latin = false;
            continue;
        }
        std::string lower = Lower(piece.text);
        lower.erase(std::remove(lower.begin(), lower.end(), '\''), lower.end());
        const Word* known = FindWord(lower);
        // A Roman numeral stays in Latin letters even where it spells a listed word. A listed
        // article has an empty Chinese form, so it vanishes, yet it still sets translated_any.
        if (known && !IsRomanNumeral(piece.text)) {
            out.text += known->chinese;
            out.translated_any = true;
            last_latin = false;
        } else {
            // Unknown words keep a space only between each other; beside Chinese characters or
            // punctuation they join directly, so "Zaxx Zooka Dragon" gives "Zaxx Zooka龙".
            if (last_latin) out.text += ' ';
            out.text += piece.text;
            last_latin = true;
        }
    }
    return out;
}

}  // namespace

// Words are joined without the spaces Cut dropped. Example: "Space Invaders 2" gives
// スペース・インベーダーズ2, the digit following without a dot because it is ASCII.
std::string JapaneseGameTitle(std::string_view english) {
    const auto [base, note] = SplitRegion(english);
    std::string out;
    bool last_word = false;
    for (const Piece& piece : Cut(base)) {
        if (!piece.is_word) {
            out += Punctuation(piece.text);
            // Punctuation clears `last_word`, so no dot follows it.
            last_word = false;
            continue;
        }
        const std::string word = JapaneseWord(piece.text);
        // Katakana words are set apart by a middle dot; numbers follow directly.
        if (last_word && !IsAsciiText(word)) out += "・";
        out += word;
        last_word = true;
    }
    const std::string region = RegionText(note, [](const Region& r) { return r.japanese; });
    // The region text is set off by one space; with no note the title stands alone.
    return region.empty() ? out : out + " " + region;
}

std::string ChineseGameTitle(std::string_view english) {
    const auto [base, note] = SplitRegion(english);
    const ChineseWords words = ChineseOf(Cut(base));
    // Without a single vocabulary word the result is empty, so callers can tell that no Chinese
    // form exists.
    if (!words.translated_any) return {};
    const std::string region = RegionText(note, [](const Region& r) { return r.chinese; });
    return region.empty() ? words.text : words.text + " " + region;
}
