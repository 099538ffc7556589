#include "platform/gdi/FontSet.h"

#include "platform/base/debug.h"

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

namespace plat {
namespace {

constexpr const char* kSetFileName = "fonts.conf";

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const char* Text(const FcChar8* s) { return reinterpret_cast<const char*>(s); }
const FcChar8* FcText(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

// Where the set's file is looked for: beside the running program (the client's folder), then
// beside this library, for a program that lives elsewhere.
std::vector<std::filesystem::path> SetFileCandidates()
{
    std::vector<std::filesystem::path> out;
    std::array<char, 4096> exe{};
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n > 0)
        out.push_back(std::filesystem::path(std::string(exe.data(), static_cast<std::size_t>(n))).parent_path() / kSetFileName);
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&SetFileCandidates), &info) != 0 && info.dli_fname)
        out.push_back(std::filesystem::path(info.dli_fname).parent_path() / kSetFileName);
    return out;
}

class CFontSet {
public:
    static CFontSet& Instance()
    {
        static CFontSet set;
        return set;
    }

    std::vector<FaceFile> Resolve(const std::string& face, const FaceRequest& req)
    {
        std::lock_guard guard(m_lock);
        FcConfig* config = Config();
        if (!config)
            return {};
        FcPattern* pat = FcPatternCreate();
        // A fixed-pitch request takes the set's fixed face before the named one; every request
        // ends with the generic face, whose aliases name the set's fallbacks.
        if (req.mono)
            FcPatternAddString(pat, FC_FAMILY, FcText("monospace"));
        if (!face.empty())
            FcPatternAddString(pat, FC_FAMILY, FcText(face.c_str()));
        FcPatternAddString(pat, FC_FAMILY, FcText("sans-serif"));
        FcPatternAddInteger(pat, FC_WEIGHT, req.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, req.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);

        // Only families the name and its aliases reach take part: a font of the set that nothing
        // names is never drawn with.
        std::set<std::string> named;
        FcChar8* s = nullptr;
        for (int i = 0; FcPatternGetString(pat, FC_FAMILY, i, &s) == FcResultMatch; ++i)
            named.insert(Lower(Text(s)));

        std::vector<FaceFile> chain;
        FcResult result = FcResultNoMatch;
        if (FcFontSet* sorted = FcFontSort(config, pat, FcTrue, nullptr, &result)) {
            for (int i = 0; i < sorted->nfont; ++i) {
                // The best face of each family: a regular font falls back to a Chinese face
                // and then to another family, not to the bold copy of its own.
                std::optional<FaceFile> f = NamedFace(sorted->fonts[i], named);
                if (!f || std::any_of(chain.begin(), chain.end(), [&](const FaceFile& c) { return c.family == f->family; }))
                    continue;
                if (FcPattern* rendered = FcFontRenderPrepare(config, pat, sorted->fonts[i])) {
                    Synthesis(rendered, *f);
                    FcPatternDestroy(rendered);
                }
                chain.push_back(*f);
            }
            FcFontSetDestroy(sorted);
        }
        FcPatternDestroy(pat);
        return chain;
    }

    void SetFile(const std::string& path)
    {
        std::lock_guard guard(m_lock);
        if (m_pConfig)
            FcConfigDestroy(m_pConfig);
        m_pConfig = nullptr;
        m_bTried = false;
        m_strOverride = path;
        ++m_nGeneration;
    }

    unsigned Generation()
    {
        std::lock_guard guard(m_lock);
        return m_nGeneration;
    }

private:
    CFontSet() = default;
    ~CFontSet()
    {
        if (m_pConfig)
            FcConfigDestroy(m_pConfig);
    }

    // The face of a sorted font when one of its family names is among the names asked for.
    static std::optional<FaceFile> NamedFace(FcPattern* font, const std::set<std::string>& named)
    {
        FaceFile f;
        FcChar8* s = nullptr;
        for (int i = 0; f.family.empty() && FcPatternGetString(font, FC_FAMILY, i, &s) == FcResultMatch; ++i)
            if (named.count(Lower(Text(s))))
                f.family = Text(s);
        FcChar8* file = nullptr;
        if (f.family.empty() || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            return std::nullopt;
        f.path = Text(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &f.index);
        return f;
    }

    // What the configuration's rules for a font as drawn ask of the face: emboldening, a slant.
    static void Synthesis(FcPattern* rendered, FaceFile& f)
    {
        FcBool embolden = FcFalse;
        f.synthBold = FcPatternGetBool(rendered, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
        FcMatrix* matrix = nullptr;
        f.synthItalic = FcPatternGetMatrix(rendered, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
    }

    // The set's configuration, loaded on first use; NULL when not even the machine's serves.
    FcConfig* Config()
    {
        if (m_bTried)
            return m_pConfig;
        m_bTried = true;
        std::vector<std::filesystem::path> candidates;
        if (!m_strOverride.empty())
            candidates.emplace_back(m_strOverride);
        else
            candidates = SetFileCandidates();
        for (const auto& path : candidates) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec))
                continue;
            FcConfig* config = FcConfigCreate();
            if (config && FcConfigParseAndLoad(config, FcText(path.c_str()), FcTrue) && FcConfigBuildFonts(config)) {
                m_pConfig = config;
                return m_pConfig;
            }
            TRACE(L"Font: the font set %S cannot be read; the machine's fonts are used\n", path.c_str());
            if (config)
                FcConfigDestroy(config);
            m_pConfig = FcInitLoadConfigAndFonts();
            return m_pConfig;
        }
        TRACE(L"Font: no font set \"%S\" beside the program; the machine's fonts are used\n", kSetFileName);
        m_pConfig = FcInitLoadConfigAndFonts();
        return m_pConfig;
    }

    std::mutex m_lock;
    FcConfig* m_pConfig = nullptr; // owned
    bool m_bTried = false;
    std::string m_strOverride;
    unsigned m_nGeneration = 0;
};

} // namespace

std::vector<FaceFile> ResolveFontFaces(const std::string& face, const FaceRequest& req)
{
    return CFontSet::Instance().Resolve(face, req);
}

void SetFontSetFile(const std::string& path) { CFontSet::Instance().SetFile(path); }

unsigned FontSetGeneration() { return CFontSet::Instance().Generation(); }

} // namespace plat
