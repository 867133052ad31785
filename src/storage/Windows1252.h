#pragma once

#include <string>
#include <string_view>

// Preset files keep their texts in one fixed single-byte code page, Windows-1252, on every
// system, so a file made anywhere reads the same everywhere. The program itself works in UTF-8.
namespace quelmar::windows1252 {

// The byte that stands for a character the code page lacks.
inline constexpr char kReplacement = '?';

// One byte per character of the UTF-8 text. A character outside the code page, and every byte of
// malformed UTF-8, becomes kReplacement; nothing is dropped, so the text keeps its length in
// characters.
std::string fromUtf8(std::string_view utf8);

// The UTF-8 form of Windows-1252 bytes. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows itself
// decodes them, so that fromUtf8(toUtf8(bytes)) == bytes for every byte string.
std::string toUtf8(std::string_view bytes);

} // namespace quelmar::windows1252
