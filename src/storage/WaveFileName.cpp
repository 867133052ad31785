#include "storage/WaveFileName.h"

#include <string_view>

namespace quelmar {
namespace {

constexpr std::size_t kNoiseCaptionLength = 15;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte position where the UTF-8 character `count` characters from the start begins (or the end).
std::size_t characterOffset(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t seen = 0; pos < text.size(); ++pos) {
        if (!isContinuationByte(text[pos]) && seen++ == count) {
            break;
        }
    }
    return pos;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += isContinuationByte(c) ? 0 : 1;
    }
    return count;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, characterOffset(text, count)));
}

// Blanks and control characters go at both ends.
std::string trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// "1.42:1" reads as "(1.42to1) ".
std::string crestFactorPart(std::string_view crestFactor) {
    const std::size_t length = characterCount(crestFactor);
    const std::string_view ratio =
        crestFactor.substr(0, characterOffset(crestFactor, length >= 2 ? length - 2 : 0));
    const std::string_view last =
        crestFactor.substr(characterOffset(crestFactor, length >= 1 ? length - 1 : 0));
    // Appended in place: g++ 12 at -O3 sees a possible overlap (-Wrestrict) in the inlined copy
    // of a literal prepended to a temporary string, a false alarm; appending needs no temporaries.
    std::string part("(");
    part.append(ratio).append("to").append(last).append(") ");
    return part;
}

std::string tonePart(const std::string& lead, const WaveNameChannel& channel) {
    if (channel.constant) {
        return lead + channel.startFrequency + "Hz " + channel.amplitude + "dBFS";
    }
    return lead + "sweep " + channel.startFrequency + "Hz to " + channel.endFrequency + "Hz " +
           channel.amplitude + "dBFS";
}

enum class Layout { Mono, Stereo };

// One channel's part, starting with `lead` (its caption with what goes before and after it).
// A noise-like caption is cut to its first 15 characters; if it is still noise-like after that,
// the crest factor and level follow, else nothing does.
std::string channelPart(const std::string& lead, const WaveNameChannel& channel,
                        std::string_view noiseMark, Layout layout) {
    const auto isNoiseLike = [&](const std::string& text) {
        return !noiseMark.empty() && text.find(noiseMark) != std::string::npos;
    };
    if (!isNoiseLike(lead)) {
        return tonePart(lead, channel);
    }
    std::string part = trimmed(firstCharacters(lead, kNoiseCaptionLength));
    if (layout == Layout::Stereo) {
        part += ' ';
    }
    if (isNoiseLike(part)) {
        part += crestFactorPart(channel.crestFactor) + channel.amplitude +
                (layout == Layout::Mono ? "dBFS mono" : "dBFS");
    }
    return part;
}

std::string withoutPathCharacters(std::string name) {
    for (char& c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ') {
            c = '_';
        }
    }
    return name;
}

} // namespace

std::string proposedWaveFileName(const WaveNameSettings& settings) {
    const WaveNameChannel& left = settings.channels[0];
    const WaveNameChannel& right = settings.channels[1];
    std::string name = settings.duration + "s ";
    if (settings.mono || settings.sameAsLeft) {
        name += channelPart(left.caption + " ", left, settings.noiseMark, Layout::Mono);
    } else {
        if (left.on) {
            name += channelPart("L=" + left.caption, left, settings.noiseMark, Layout::Stereo);
        }
        if (left.on && right.on) {
            name += "; ";
        }
        if (right.on) {
            name +=
                channelPart("R=" + right.caption + " ", right, settings.noiseMark, Layout::Stereo);
            if (settings.phase != "0") {
                name += " " + settings.phase + " degrees out of phase";
            }
        }
    }
    return withoutPathCharacters(trimmed(name)) + ".wav";
}

} // namespace quelmar
