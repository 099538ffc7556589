/*
 * Turns a LOGFONTW into a shared font, works out its pixel metrics and rasterises its glyphs on
 * demand. Get answers from a short list of recent requests, then from a cache by description, and
 * builds a font only when both miss. Fonts share the opened FreeType faces but own their sizes, so
 * a size has to be activated before its face is used. One lock covers the caches, the faces and
 * the glyph maps; only ASCII glyphs already published are read without it.
 */
#include "platform/gdi/Font.h"

#include "platform/gdi/FontSet.h"

#include "platform/base/debug.h"
#include "platform/base/textcodec.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <cwchar>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace plat {
namespace {

// One lock for FreeType (which is not thread-safe) and for every font's glyph cache.
std::mutex& FontLock()
{
    static std::mutex lock;
    return lock;
}

constexpr int kDefaultCharHeight = 12; // pixels, for a LOGFONTW height of 0
constexpr int kMaxCharHeight = 2048;

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Opens each pair of path and face index once and hands the same FT_Face to every font that asks.
// It has no lock of its own: callers hold FontLock.
class FontLibrary {
public:
    static FontLibrary& Instance()
    {
        static FontLibrary library;
        return library;
    }

    FT_Face Face(const FaceFile& file)
    {
        const auto key = std::make_pair(file.path, file.index);
        if (auto it = m_faces.find(key); it != m_faces.end())
            return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, file.path.c_str(), file.index, &face) != 0) {
            TRACE(L"Font: cannot open %S (face %d)\n", file.path.c_str(), file.index);
            face = nullptr;
        }
        // A failed open is stored as null too, so the file is not tried and traced again for each
        // new font.
        m_faces[key] = face;
        return face;
    }

private:
    FontLibrary()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            TRACE(L"Font: FreeType does not start\n");
    }

    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> m_faces; // kept for the process lifetime
};

} // namespace

// The slots stand in order of preference. A slot's face is shared with other fonts, while its size
// belongs to this font alone.
struct Font::Impl {
    struct Slot {
        FT_Face face = nullptr;
        FT_Size size = nullptr;
        FaceFile file;
    };
    std::vector<Slot> slots;
    mutable std::unordered_map<wchar_t, GlyphImage> glyphs;
    bool bold = false;
};

namespace {

// The caller must hold FontLock. A glyph that fails to load comes back empty with no advance; one
// that fails only to render keeps its advance but has no ink.
GlyphImage Rasterise(const Font::Impl& impl, wchar_t ch)
{
    GlyphImage g;
    if (impl.slots.empty() || (ch >= 0 && ch < 0x20) || ch == 0x7F)
        return g;
    // When no face has the character, the first slot stays chosen with index 0, which is the
    // face's missing-glyph shape.
    const Font::Impl::Slot* slot = &impl.slots.front();
    FT_UInt index = 0;
    for (const auto& s : impl.slots) {
        index = FT_Get_Char_Index(s.face, static_cast<FT_ULong>(ch));
        if (index != 0) {
            slot = &s;
            break;
        }
    }
    FT_Face face = slot->face;
    // Another font may have used this shared face last, so without this the glyph would load at
    // that font's size.
    FT_Activate_Size(slot->size);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return g;
    FT_GlyphSlot gs = face->glyph;
    // The advance is in 1/64 pixel and is rounded to the nearest whole one: 435 (about 6.8 pixels)
    // gives 467 >> 6 = 7.
    g.advance = static_cast<int>((gs->advance.x + 32) >> 6);
    if (gs->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (slot->file.synthItalic) {
            // In 16.16 fixed point 0x366A is about 0.21, so a point 10 pixels above the baseline
            // moves some 2 pixels right.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&gs->outline, &shear);
        }
        if (slot->file.synthBold) {
            // 64 units are one pixel, added in width only; the advance grows by the same pixel so
            // that bold letters do not run together.
            FT_Outline_EmboldenXY(&gs->outline, 64, 0);
            g.advance += 1;
        }
    }
    if (FT_Render_Glyph(gs, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bm = gs->bitmap;
    g.left = gs->bitmap_left;
    g.top = gs->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
        // A negative pitch means the rows lie bottom-up in memory, so they are read from the last
        // to keep the coverage top-down.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + y * bm.pitch : bm.buffer + (g.height - 1 - y) * -bm.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
    }
    return g;
}

} // namespace

std::shared_ptr<Font> Font::Get(const LOGFONTW& lf)
{
    LOGFONTW key = lf;
    key.lfFaceName[LF_FACESIZE - 1] = 0;
    // Past its end the face name is zeros, so that requests alike are alike byte for byte.
    const std::size_t nFace = std::wcslen(key.lfFaceName);
    std::fill(key.lfFaceName + nFace, key.lfFaceName + LF_FACESIZE, L'\0');
    static std::map<std::string, std::shared_ptr<Font>> cache;
    // The last requests answered, as they came: views make the same few fonts again at every
    // paint, and spelling out a request's name costs more than the rest of making its font.
    struct recent_t {
        LOGFONTW lf;
        std::shared_ptr<Font> pFont;
    };
    constexpr std::size_t kRecent = 8;
    static std::array<recent_t, kRecent> s_recent;
    static std::size_t s_nNext = 0;
    static unsigned generation = FontSetGeneration();
    std::lock_guard guard(FontLock());
    if (const unsigned now = FontSetGeneration(); now != generation) {
        cache.clear(); // the set changed: fonts made from now on resolve in the new one
        // These entries hold fonts as well; left in place, they would go on answering with fonts
        // of the old set.
        s_recent.fill(recent_t{});
        generation = now;
    }
    for (const recent_t& r : s_recent)
        if (r.pFont && std::memcmp(&r.lf, &key, sizeof key) == 0)
            return r.pFont;
    const std::wstring face(key.lfFaceName);
    // Only what the constructor uses enters the id, so weights 600 and 700 share a font. "Arial"
    // at height -12, bold, upright and not fixed-pitch gives "arial|-12|100".
    const std::string id = Lower(WideToUtf8(face)) + "|" + std::to_string(key.lfHeight) + "|" +
                           std::to_string(key.lfWeight >= FW_SEMIBOLD) + std::to_string(key.lfItalic != 0) +
                           std::to_string((key.lfPitchAndFamily & 3) == FIXED_PITCH);
    auto& slot = cache[id];
    if (!slot)
        slot.reset(new Font(key));
    // The list is a ring: after index 7 the next entry overwrites index 0, the oldest.
    s_recent[s_nNext] = recent_t{key, slot};
    s_nNext = (s_nNext + 1) % kRecent;
    return slot;
}

Font::Font(const LOGFONTW& lf) : m_pImpl(std::make_unique<Impl>())
{
    FaceRequest req;
    req.bold = lf.lfWeight >= FW_SEMIBOLD;
    req.italic = lf.lfItalic != 0;
    req.mono = (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
    m_bBold = req.bold;
    FontLibrary& lib = FontLibrary::Instance();
    for (const FaceFile& file : ResolveFontFaces(WideToUtf8(lf.lfFaceName), req)) {
        FT_Face face = lib.Face(file);
        if (!face)
            continue;
        Impl::Slot slot;
        slot.face = face;
        slot.file = file;
        if (FT_New_Size(face, &slot.size) != 0)
            continue;
        m_pImpl->slots.push_back(slot);
    }
    // The font stays valid with zero metrics, and Rasterise answers every character with an empty
    // glyph.
    if (m_pImpl->slots.empty()) {
        TRACE(L"Font: no usable font file for \"%s\"; text draws nothing\n", lf.lfFaceName);
        return;
    }
    FT_Face primary = m_pImpl->slots.front().face;
    m_strPrimaryFile = m_pImpl->slots.front().file.path;
    const double upem = primary->units_per_EM > 0 ? primary->units_per_EM : 1000;
    // The table is null for faces without one; then the face's own values serve, with the sign of
    // descender turned because FreeType gives it as negative below the baseline.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(primary, FT_SFNT_OS2));
    const double ascent = os2 && os2->usWinAscent ? os2->usWinAscent : primary->ascender;
    const double descent = os2 && os2->usWinDescent ? os2->usWinDescent : -primary->descender;

    // A negative height is the em size; a positive one the cell (ascent + descent).
    double em = kDefaultCharHeight;
    // Height 16 with 2048 units per em, ascent 1854 and descent 434 gives em = 16 * 2048 / 2288,
    // about 14.3, so the character height is 14 and the ascent 13.
    if (lf.lfHeight < 0)
        em = -static_cast<double>(lf.lfHeight);
    else if (lf.lfHeight > 0 && ascent + descent > 0)
        em = lf.lfHeight * upem / (ascent + descent);
    em = std::clamp(em, 1.0, static_cast<double>(kMaxCharHeight));
    const double scale = em / upem;
    m_nCharHeight = static_cast<int>(std::lround(em));
    m_metrics.ascent = static_cast<int>(std::lround(ascent * scale));
    m_metrics.descent = static_cast<int>(std::lround(descent * scale));
    // Ascent and descent are rounded apart and could miss the requested cell by a pixel, so the
    // descent takes what the ascent leaves: 16 - 13 = 3.
    if (lf.lfHeight > 0 && lf.lfHeight <= kMaxCharHeight)
        m_metrics.descent = std::max(0, static_cast<int>(lf.lfHeight) - m_metrics.ascent);
    m_metrics.height = m_metrics.ascent + m_metrics.descent;
    m_metrics.internalLeading = std::max(0, m_metrics.height - m_nCharHeight);
    m_metrics.maxCharWidth = static_cast<int>(std::lround((primary->bbox.xMax - primary->bbox.xMin) * scale));

    for (auto& slot : m_pImpl->slots) {
        FT_Activate_Size(slot.size);
        // At 72 dpi a point is a pixel, so em * 64 sets the em in pixels, fractions kept. It
        // changes the face's active size, hence the activation first.
        FT_Set_Char_Size(slot.face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    }
    // Calls Rasterise directly because Glyph would lock FontLock again, which Get already holds.
    // The sizes must be set by now.
    m_metrics.aveCharWidth = Rasterise(*m_pImpl, L'x').advance;
}

Font::~Font()
{
    // Sizes are released with their faces, which live for the process.
}

const GlyphImage& Font::Glyph(wchar_t ch) const
{
    const bool bAscii = ch >= 0 && ch < static_cast<wchar_t>(m_ascii.size());
    if (bAscii) {
        // The acquire pairs with the release store below, so a thread that sees the pointer also
        // sees the finished glyph. Threads that miss together meet at the lock, and the later one
        // finds the glyph in the map.
        if (const GlyphImage* pKept = m_ascii[static_cast<std::size_t>(ch)].load(std::memory_order_acquire))
            return *pKept;
    }
    std::lock_guard guard(FontLock());
    auto it = m_pImpl->glyphs.find(ch);
    if (it == m_pImpl->glyphs.end())
        it = m_pImpl->glyphs.emplace(ch, Rasterise(*m_pImpl, ch)).first;
    // Elements of the map stay where they are when it grows.
    if (bAscii)
        m_ascii[static_cast<std::size_t>(ch)].store(&it->second, std::memory_order_release);
    return it->second;
}

int Font::TextWidth(std::wstring_view text) const
{
    int width = 0;
    for (wchar_t ch : text)
        width += Advance(ch);
    return width;
}

} // namespace plat
