// What the two glyph sets show: the kanji in each palette slot and its common readings.
#pragma once

#include <array>
#include <string_view>

namespace jikaban::puzzle {

struct GlyphInfo {
    std::string_view kanji;
    std::string_view readings;
};

using GlyphSet = std::array<GlyphInfo, 9>;

// Set 1, flowers of the Japanese year; set 2, trees, with 梅 and 桜 from set 1 in slots 2 and 3.
inline constexpr std::array<GlyphSet, 2> kGlyphSets{{
    {{{"梅", "うめ・バイ"},
      {"桜", "さくら・オウ"},
      {"菊", "きく・キク"},
      {"蘭", "らん・ラン"},
      {"椿", "つばき・チン"},
      {"藤", "ふじ・トウ"},
      {"桃", "もも・トウ"},
      {"萩", "はぎ・シュウ"},
      {"蓮", "はす・レン"}}},
    {{{"松", "まつ・ショウ"},
      {"竹", "たけ・チク"},
      {"梅", "うめ・バイ"},
      {"桜", "さくら・オウ"},
      {"楓", "かえで・フウ"},
      {"柳", "やなぎ・リュウ"},
      {"杉", "すぎ・サン"},
      {"桐", "きり・トウ"},
      {"樫", "かし"}}},
}};

}  // namespace jikaban::puzzle
