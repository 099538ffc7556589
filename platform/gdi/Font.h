// A font at one size: metrics, advances and rasterised glyphs, through FreeType with faces of the
// client's own font set (FontSet.h). A character that the chosen face lacks is taken from the
// set's next face that has it.
//
// Advances are whole pixels and text is never kerned, so a string is exactly as wide as the sum
// of its characters' advances: where TextOut puts a string is what GetTextExtent measured.
#pragma once

#include "platform/gdi/GdiDefs.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FontMetrics {
    int ascent = 0;          // pixels above the baseline
    int descent = 0;         // pixels below it
    int height = 0;          // ascent + descent: the height of a line of text
    int internalLeading = 0; // height - character height
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

struct GlyphImage {
    int advance = 0; // pixels the pen moves on
    int left = 0;    // ink's left edge relative to the pen
    int top = 0;     // ink's top edge above the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // width * height, 0 .. 255, rows from the top
};

class Font {
public:
    // The font described by lf, shared by every request with the same description; never NULL.
    static std::shared_ptr<Font> Get(const LOGFONTW& lf);

    const FontMetrics& Metrics() const { return m_metrics; }
    // Size in pixels of one character's em square (the negative LOGFONTW height).
    int CharHeight() const { return m_nCharHeight; }
    bool Bold() const { return m_bBold; }
    // The font file chosen for the face (for diagnostics).
    const std::string& PrimaryFile() const { return m_strPrimaryFile; }

    // Glyph of one character, rasterised on first use and kept. Control characters have no ink
    // and no advance.
    const GlyphImage& Glyph(wchar_t ch) const;
    int Advance(wchar_t ch) const { return Glyph(ch).advance; }
    int TextWidth(std::wstring_view text) const;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    struct Impl;

private:
    explicit Font(const LOGFONTW& lf);

    std::unique_ptr<Impl> m_pImpl;
    // The glyphs of ASCII characters once rasterised, read without the lock: the text of
    // charts is mostly digits, and a kept glyph never moves.
    mutable std::array<std::atomic<const GlyphImage*>, 128> m_ascii{};
    FontMetrics m_metrics;
    int m_nCharHeight = 0;
    bool m_bBold = false;
    std::string m_strPrimaryFile;
};

} // namespace plat
