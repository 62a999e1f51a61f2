#include "core/sms/gsm_alphabet.h"

#include <array>
#include <utility>

namespace kv820 {

namespace {

// The default alphabet's main table, by septet code. 0x1B is the escape; a phone shows a
// stray one as a space.
constexpr std::array<char32_t, 128> MainTable = {
    U'@', U'£', U'$',  U'¥', U'è', U'é',  U'ù', U'ì',   //
    U'ò', U'Ç', U'\n', U'Ø', U'ø', U'\r', U'Å', U'å',   //
    U'Δ', U'_', U'Φ',  U'Γ', U'Λ', U'Ω',  U'Π', U'Ψ',   //
    U'Σ', U'Θ', U'Ξ',  U' ', U'Æ', U'æ',  U'ß', U'É',   //
    U' ', U'!', U'"',  U'#', U'¤', U'%',  U'&', U'\'',  //
    U'(', U')', U'*',  U'+', U',', U'-',  U'.', U'/',   //
    U'0', U'1', U'2',  U'3', U'4', U'5',  U'6', U'7',   //
    U'8', U'9', U':',  U';', U'<', U'=',  U'>', U'?',   //
    U'¡', U'A', U'B',  U'C', U'D', U'E',  U'F', U'G',   //
    U'H', U'I', U'J',  U'K', U'L', U'M',  U'N', U'O',   //
    U'P', U'Q', U'R',  U'S', U'T', U'U',  U'V', U'W',   //
    U'X', U'Y', U'Z',  U'Ä', U'Ö', U'Ñ',  U'Ü', U'§',   //
    U'¿', U'a', U'b',  U'c', U'd', U'e',  U'f', U'g',   //
    U'h', U'i', U'j',  U'k', U'l', U'm',  U'n', U'o',   //
    U'p', U'q', U'r',  U's', U't', U'u',  U'v', U'w',   //
    U'x', U'y', U'z',  U'ä', U'ö', U'ñ',  U'ü', U'à',   //
};

// The extension table: septet code after the escape, and its character.
constexpr std::array<std::pair<std::uint8_t, char32_t>, 10> ExtensionTable = {{
    {0x0A, U'\f'},
    {0x14, U'^'},
    {0x28, U'{'},
    {0x29, U'}'},
    {0x2F, U'\\'},
    {0x3C, U'['},
    {0x3D, U'~'},
    {0x3E, U']'},
    {0x40, U'|'},
    {0x65, U'€'},
}};

std::optional<char32_t> extensionCharacter(std::uint8_t code) {
    for (const auto& [septet, character] : ExtensionTable) {
        if (septet == code) {
            return character;
        }
    }
    return std::nullopt;
}

// The length of the UTF-8 sequence a lead byte opens, and the bits it carries; 0 for a
// byte that cannot open one.
std::pair<int, char32_t> utf8Lead(unsigned char byte) {
    if (byte < 0x80) {
        return {1, byte};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, byte & 0x1Fu};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {3, byte & 0x0Fu};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {4, byte & 0x07u};
    }
    return {0, 0};
}

constexpr char32_t SmallestOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

std::optional<std::u32string> utf8CodePoints(std::string_view text) {
    std::u32string codePoints;
    std::size_t i = 0;
    while (i < text.size()) {
        auto [length, value] = utf8Lead(static_cast<unsigned char>(text[i]));
        if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) {
            return std::nullopt;
        }
        for (int k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0) != 0x80) {
                return std::nullopt;
            }
            value = (value << 6) | (byte & 0x3Fu);
        }
        if (value < SmallestOfLength[length] || isSurrogate(value) || value > 0x10FFFF) {
            return std::nullopt;
        }
        codePoints.push_back(value);
        i += length;
    }
    return codePoints;
}

void appendUtf8(char32_t c, std::string& out) {
    if (c > 0x10FFFF || isSurrogate(c)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::vector<std::uint8_t> gsmSeptetsOf(char32_t codePoint) {
    for (std::size_t code = 0; code < MainTable.size(); ++code) {
        // The escape's slot holds a space only for display; a space is sent as 0x20.
        if (code != GsmEscape && MainTable[code] == codePoint) {
            return {static_cast<std::uint8_t>(code)};
        }
    }
    for (const auto& [septet, character] : ExtensionTable) {
        if (character == codePoint) {
            return {GsmEscape, septet};
        }
    }
    return {};
}

std::optional<std::vector<std::uint8_t>> gsmSeptetsOfText(std::u32string_view text) {
    std::vector<std::uint8_t> septets;
    for (const char32_t c : text) {
        const std::vector<std::uint8_t> one = gsmSeptetsOf(c);
        if (one.empty()) {
            return std::nullopt;
        }
        septets.insert(septets.end(), one.begin(), one.end());
    }
    return septets;
}

std::string gsmSeptetsToUtf8(std::span<const std::uint8_t> septets) {
    std::string text;
    for (std::size_t i = 0; i < septets.size(); ++i) {
        const std::uint8_t code = septets[i] & 0x7F;
        if (code != GsmEscape || i + 1 == septets.size()) {
            appendUtf8(MainTable[code], text);
            continue;
        }
        const std::uint8_t next = septets[++i] & 0x7F;
        appendUtf8(extensionCharacter(next).value_or(MainTable[next]), text);
    }
    return text;
}

int packedOctetCount(int septetCount, int fillBits) {
    return (fillBits + 7 * septetCount + 7) / 8;
}

std::vector<std::uint8_t> packSeptets(std::span<const std::uint8_t> septets, int fillBits) {
    std::vector<std::uint8_t> octets(
        static_cast<std::size_t>(packedOctetCount(static_cast<int>(septets.size()), fillBits)));
    std::size_t bit = static_cast<std::size_t>(fillBits);
    for (const std::uint8_t septet : septets) {
        const unsigned value = (septet & 0x7Fu) << (bit % 8);
        octets[bit / 8] |= static_cast<std::uint8_t>(value);
        if (value > 0xFF) {
            octets[bit / 8 + 1] |= static_cast<std::uint8_t>(value >> 8);
        }
        bit += 7;
    }
    return octets;
}

std::optional<std::vector<std::uint8_t>> unpackSeptets(std::span<const std::uint8_t> octets,
                                                       int septetCount, int fillBits) {
    if (septetCount < 0 || fillBits < 0 ||
        static_cast<std::size_t>(packedOctetCount(septetCount, fillBits)) > octets.size()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> septets;
    septets.reserve(static_cast<std::size_t>(septetCount));
    std::size_t bit = static_cast<std::size_t>(fillBits);
    for (int i = 0; i < septetCount; ++i, bit += 7) {
        unsigned value = octets[bit / 8] >> (bit % 8);
        if (bit % 8 > 1) {  // the septet runs into the next octet
            value |= static_cast<unsigned>(octets[bit / 8 + 1]) << (8 - bit % 8);
        }
        septets.push_back(static_cast<std::uint8_t>(value & 0x7F));
    }
    return septets;
}

std::vector<std::uint8_t> ucs2Octets(std::u32string_view text) {
    std::vector<std::uint8_t> octets;
    const auto appendUnit = [&octets](char32_t unit) {
        octets.push_back(static_cast<std::uint8_t>(unit >> 8));
        octets.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    };
    for (const char32_t c : text) {
        if (c < 0x10000) {
            appendUnit(c);
        } else {
            appendUnit(0xD800 + ((c - 0x10000) >> 10));
            appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return octets;
}

std::string ucs2OctetsToUtf8(std::span<const std::uint8_t> octets) {
    std::string text;
    const std::size_t units = octets.size() / 2;
    const auto unitAt = [&octets](std::size_t i) -> char32_t {
        return (static_cast<char32_t>(octets[2 * i]) << 8) | octets[2 * i + 1];
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
            appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00), text);
            ++i;
        } else {
            appendUtf8(unit, text);  // a lone surrogate comes out as U+FFFD
        }
    }
    return text;
}

}  // namespace kv820
