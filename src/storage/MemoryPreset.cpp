/*
 * Reads and writes a preset record's fields directly in its byte image, with each enum value used
 * as the field's byte offset, and keeps the side map of extension values. MemoryBank maps memory
 * numbers 1 to 4 onto its array.
 */
#include "storage/MemoryPreset.h"

#include "storage/Windows1252.h"

#include <algorithm>

namespace quelmar {

int listLength(PresetItem item) {
    switch (item) {
    case PresetItem::WaveFormLeft:
    case PresetItem::WaveFormRight:
        return kWaveFunctionItems;
    case PresetItem::ModFunctionLeft:
    case PresetItem::ModFunctionRight:
        return kModFunctionItems;
    case PresetItem::PeakRmsL:
    case PresetItem::PeakRmsR:
        return kCrestFactorItems;
    }
    // Reached only by a value outside the listed enumerators; a length of 0 makes listItem reject
    // every index.
    return 0;
}

std::string MemoryPreset::text(PresetText field) const {
    const auto offset = static_cast<std::size_t>(field);
    // A text slot is a length byte followed by up to 255 characters: for Name at offset 0 with
    // image_[0] = 5, bytes 1 to 5 are converted.
    const std::size_t length = image_[offset];
    const auto* first = reinterpret_cast<const char*>(image_.data() + offset + 1);
    return windows1252::toUtf8(std::string_view(first, length));
}

void MemoryPreset::setText(PresetText field, std::string_view utf8) {
    const std::string bytes = windows1252::fromUtf8(utf8);
    // The cap keeps the length within one byte and the copy within the slot's 255 character bytes.
    const std::size_t length = std::min(bytes.size(), kMaxTextLength);
    const auto offset = static_cast<std::size_t>(field);
    image_[offset] = static_cast<std::uint8_t>(length);
    std::copy_n(bytes.begin(), length, image_.begin() + offset + 1);
}

bool MemoryPreset::flag(PresetFlag field) const {
    return image_[static_cast<std::size_t>(field)] != 0;
}

void MemoryPreset::setFlag(PresetFlag field, bool value) {
    image_[static_cast<std::size_t>(field)] = value ? 1 : 0;
}

std::int32_t MemoryPreset::item(PresetItem field) const {
    const auto offset = static_cast<std::size_t>(field);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Byte 0 is the lowest, so FF FF FF FF reads back as -1.
        value |= std::uint32_t{image_[offset + i]} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

void MemoryPreset::setItem(PresetItem field, std::int32_t index) {
    const auto offset = static_cast<std::size_t>(field);
    const auto value = static_cast<std::uint32_t>(index);
    for (std::size_t i = 0; i < 4; ++i) {
        image_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::optional<int> MemoryPreset::listItem(PresetItem field) const {
    const std::int32_t index = item(field);
    // With a list length of 14, a stored 13 passes, while 14 or -1 yield nothing.
    if (index < 0 || index >= listLength(field)) {
        return std::nullopt;
    }
    return index;
}

std::optional<std::string> MemoryPreset::extensionValue(const std::string& name) const {
    const auto found = extension_.find(name);
    if (found == extension_.end())
        return std::nullopt;
    return found->second;
}

void MemoryPreset::setExtensionValue(const std::string& name,
                                     const std::optional<std::string>& value) {
    if (value)
        extension_[name] = *value;
    else
        extension_.erase(name);
}

MemoryPreset* MemoryBank::memory(int number) {
    // Memory 1 sits at index 0.
    return isMemoryNumber(number) ? &memories_[static_cast<std::size_t>(number - 1)] : nullptr;
}

const MemoryPreset* MemoryBank::memory(int number) const {
    return isMemoryNumber(number) ? &memories_[static_cast<std::size_t>(number - 1)] : nullptr;
}

} // namespace quelmar
