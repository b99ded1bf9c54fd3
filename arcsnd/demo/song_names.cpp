// SPDX-License-Identifier: GPL-3.0-or-later
#include "song_names.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

using Words = std::span<const std::string_view>;

struct Vocabulary {
    Words adjectives;  // English: adjectives; Japanese and Chinese: first nouns
    Words nouns;
    Words phrases;    // whole titles
    Words templates;  // "{a}" an adjective, "{n}" and "{m}" nouns, "{p}" a phrase
    Words openings;
    Words bosses;
    Words final_bosses;
    Words name_entries;
    Words endings;
    Words jingles;
    std::string_view numbered_jingle;  // "{}" stands for the number
};

constexpr std::string_view kEnAdjectives[] = {
    "Crimson",   "Silver",   "Distant",  "Endless", "Silent", "Burning", "Frozen",   "Hidden",
    "Golden",    "Midnight", "Electric", "Falling", "Rising", "Broken",  "Restless", "Shining",
    "Wandering", "Emerald",  "Velvet",   "Scarlet", "Azure",  "Faded",   "Quiet",    "Northern",
};
constexpr std::string_view kEnNouns[] = {
    "Horizon", "Skies",   "Harbor",  "Circuit",   "Garden",  "Frontier", "Lights", "Echoes",
    "Tide",    "Skyline", "Citadel", "Canyon",    "Highway", "Dawn",     "Rain",   "Memory",
    "Engine",  "Promise", "Mirage",  "Labyrinth", "Orbit",   "Meadow",   "Signal", "Lanterns",
};
constexpr std::string_view kEnPhrases[] = {
    "Clockwork Heart",   "Neon Drizzle",      "Paper Moon Parade", "Glass Sea Crossing",
    "Tin Soldier Waltz", "Starlight Express", "Rust and Thunder",  "Sky Pirates' Shanty",
};
constexpr std::string_view kEnTemplates[] = {
    "{a} {n}",         "{a} {n}",       "{n} of the {a} {m}", "Over the {a} {n}",
    "{n} in the {m}",  "Into the {n}",  "Beyond the {n}",     "{p}",
    "Song of the {n}", "{a} {n} March",
};
constexpr std::string_view kEnOpenings[] = {"Insert Coin", "Title Theme",  "Opening",
                                            "Prologue",    "Attract Demo", "Overture"};
constexpr std::string_view kEnBosses[] = {"Boss Battle", "Warning!", "Clash of Steel", "Showdown",
                                          "Guardian"};
constexpr std::string_view kEnFinalBosses[] = {"Final Battle", "Last Stand", "The Final Guardian",
                                               "Zero Hour"};
constexpr std::string_view kEnNameEntries[] = {"Name Entry", "Enter Your Initials", "Hall of Fame",
                                               "High Score"};
constexpr std::string_view kEnEndings[] = {"Ending", "Staff Roll", "Epilogue",
                                           "Farewell, Old Friend"};
constexpr std::string_view kEnJingles[] = {
    "Round Start", "Stage Clear", "Player Down",   "Game Over",  "Extend", "Continue?",
    "Hurry Up!",   "Bonus",       "Coin",          "Perfect!",   "Ready",  "Time Up",
    "Power Up",    "Secret Room", "Boss Defeated", "Checkpoint",
};

constexpr std::string_view kJpFirst[] = {
    "星",   "風",   "海",   "空",   "月", "炎", "森", "雪", "光",   "夜明け",
    "黄昏", "約束", "未来", "砂漠", "虹", "嵐", "翼", "街", "鋼鉄", "蒼穹",
};
constexpr std::string_view kJpSecond[] = {
    "彼方", "果て", "詩", "鼓動", "伝説", "行進曲", "輝き", "迷宮",
    "祈り", "旅路", "扉", "丘",   "声",   "夢",     "記憶", "灯",
};
constexpr std::string_view kJpPhrases[] = {
    "ミッドナイト・ラン", "ネオン・レイン",     "スターダスト",   "ハイウェイ・スター",
    "ムーンライト",       "ブルー・ホライズン", "クロックワーク", "シルバー・ウイング",
};
constexpr std::string_view kJpTemplates[] = {
    "{a}の{n}", "{a}の{n}", "{a}を越えて", "{n}へ", "{a}と{b}", "{p}", "{a}の{n}、ふたたび",
};
constexpr std::string_view kJpOpenings[] = {"タイトル", "オープニング", "デモ", "序曲",
                                            "プロローグ"};
constexpr std::string_view kJpBosses[] = {"ボス戦", "警告！", "決戦", "鋼鉄の守護者", "対決"};
constexpr std::string_view kJpFinalBosses[] = {"最終決戦", "ラストバトル", "最後の守護者"};
constexpr std::string_view kJpNameEntries[] = {"ネームエントリー", "ハイスコア", "名前入力"};
constexpr std::string_view kJpEndings[] = {"エンディング", "スタッフロール", "エピローグ",
                                           "さらば友よ"};
constexpr std::string_view kJpJingles[] = {
    "ラウンドスタート", "ステージクリア",   "ミス",     "ゲームオーバー",
    "エクステンド",     "コンティニュー？", "急げ！",   "ハッピー♪ボーナス",
    "コイン投入",       "パーフェクト！",   "レディ",   "タイムアップ",
    "パワーアップ",     "隠し部屋",         "ボス撃破", "チェックポイント",
};

constexpr std::string_view kCnFirst[] = {
    "星",   "风",   "海",   "天空", "月",   "火焰", "森林", "雪",   "光",   "黎明",
    "黄昏", "约定", "未来", "沙漠", "彩虹", "风暴", "翅膀", "城市", "钢铁", "苍穹",
};
constexpr std::string_view kCnSecond[] = {
    "彼岸", "尽头", "诗篇", "心跳", "传说", "进行曲", "光辉", "迷宫",
    "祈祷", "旅程", "大门", "山丘", "声音", "梦",     "回忆", "灯火",
};
constexpr std::string_view kCnPhrases[] = {
    "午夜狂奔", "霓虹之雨", "星尘", "公路之星", "月光", "蓝色地平线", "发条之心", "银色之翼",
};
constexpr std::string_view kCnTemplates[] = {
    "{a}之{n}", "{a}之{n}", "越过{a}", "飞向{n}", "{a}与{b}", "{p}", "{a}的{n}",
};
constexpr std::string_view kCnOpenings[] = {"标题画面", "开场", "演示", "序曲", "序章"};
constexpr std::string_view kCnBosses[] = {"头目战", "警告！", "决战", "钢铁守护者", "对决"};
constexpr std::string_view kCnFinalBosses[] = {"最终决战", "最后一战", "最后的守护者"};
constexpr std::string_view kCnNameEntries[] = {"输入姓名", "高分榜", "英雄榜"};
constexpr std::string_view kCnEndings[] = {"结局", "制作人员名单", "尾声", "再见了朋友"};
constexpr std::string_view kCnJingles[] = {
    "回合开始", "过关",   "失误", "游戏结束", "奖命",     "继续？",   "快点！",   "奖励关",
    "投币",     "完美！", "准备", "时间到",   "能力提升", "隐藏房间", "击败头目", "检查点",
};

const Vocabulary& VocabularyOf(ListLanguage language) {
    static const Vocabulary kEnglish{kEnAdjectives, kEnNouns,   kEnPhrases,     kEnTemplates,
                                     kEnOpenings,   kEnBosses,  kEnFinalBosses, kEnNameEntries,
                                     kEnEndings,    kEnJingles, "Jingle {}"};
    static const Vocabulary kJapanese{kJpFirst,    kJpSecond,  kJpPhrases,     kJpTemplates,
                                      kJpOpenings, kJpBosses,  kJpFinalBosses, kJpNameEntries,
                                      kJpEndings,  kJpJingles, "ジングル{}"};
    static const Vocabulary kChinese{kCnFirst,    kCnSecond,  kCnPhrases,     kCnTemplates,
                                     kCnOpenings, kCnBosses,  kCnFinalBosses, kCnNameEntries,
                                     kCnEndings,  kCnJingles, "音效{}"};
    switch (language) {
        case ListLanguage::kJapanese:
            return kJapanese;
        case ListLanguage::kChinese:
            return kChinese;
        default:
            return kEnglish;
    }
}

std::string_view Pick(Words words, uint64_t hash) { return words[hash % words.size()]; }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string Invent(const Vocabulary& v, std::string_view seed, uint64_t salt) {
    std::string title(Pick(v.templates, StableHash(seed, salt)));
    const uint64_t a = StableHash(seed, salt * 7 + 1);
    const uint64_t n = StableHash(seed, salt * 7 + 2);
    ReplaceAll(title, "{a}", Pick(v.adjectives, a));
    ReplaceAll(title, "{b}", Pick(v.adjectives, a / v.adjectives.size() + 1));
    ReplaceAll(title, "{n}", Pick(v.nouns, n));
    ReplaceAll(title, "{m}", Pick(v.nouns, n / v.nouns.size() + 1));
    ReplaceAll(title, "{p}", Pick(v.phrases, StableHash(seed, salt * 7 + 3)));
    return title;
}

}  // namespace

uint64_t StableHash(std::string_view text, uint64_t salt) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    auto mix = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (char c : text) mix(static_cast<uint8_t>(c));
    for (int i = 0; i < 8; ++i) mix(static_cast<uint8_t>(salt >> (8 * i)));
    // Finish so that nearby salts give unrelated low bits.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

std::vector<std::string> NameSongs(ListLanguage language, std::string_view seed,
                                   const std::vector<SongRole>& roles) {
    const Vocabulary& v = VocabularyOf(language);
    std::vector<std::string> names;
    names.reserve(roles.size());
    auto taken = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Fixed names are dealt out in turn from a start that depends on the seed.
    auto deal = [&](Words words, size_t& next) -> std::string {
        while (next < words.size() * 2) {
            std::string name(words[(StableHash(seed, 99) + next++) % words.size()]);
            if (!taken(name)) return name;
        }
        return {};
    };
    size_t next_opening = 0, next_boss = 0, next_final = 0, next_entry = 0, next_ending = 0;
    size_t next_jingle = 0;
    int jingle_number = 1;
    for (size_t i = 0; i < roles.size(); ++i) {
        std::string name;
        switch (roles[i]) {
            case SongRole::kOpening:
                name = deal(v.openings, next_opening);
                break;
            case SongRole::kBoss:
                name = deal(v.bosses, next_boss);
                break;
            case SongRole::kFinalBoss:
                name = deal(v.final_bosses, next_final);
                break;
            case SongRole::kNameEntry:
                name = deal(v.name_entries, next_entry);
                break;
            case SongRole::kEnding:
                name = deal(v.endings, next_ending);
                break;
            case SongRole::kJingle:
                // Jingles keep the order of the list: a game's first jingle
                // is its round start.
                if (next_jingle < v.jingles.size()) {
                    name = v.jingles[next_jingle++];
                }
                while (name.empty() || taken(name)) {
                    name = v.numbered_jingle;
                    ReplaceAll(name, "{}", std::to_string(jingle_number++));
                }
                break;
            case SongRole::kStage:
                break;
        }
        for (uint64_t attempt = 0; name.empty() || taken(name); ++attempt) {
            name = Invent(v, seed, i * 131 + attempt * 7919 + 17);
            if (attempt > 50) name += " " + std::to_string(i);
        }
        names.push_back(std::move(name));
    }
    return names;
}
