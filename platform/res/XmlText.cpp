/*
 * Reads XML bytes into a caller's TinyXML document. A file's bytes pass from LoadXmlFile to
 * ParseXmlText, which measures the nesting on the raw text first and only then parses a padded
 * copy. A file that cannot be read and a text that nests too deep both leave the document empty
 * except for its name and its error. Nothing is kept between calls.
 */
#include "platform/res/XmlText.h"

#include "platform/base/files.h"

#include "platform/base/debug.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plat {

// Goes from one '<' to the next, keeping a running depth and its maximum. Comments, CDATA sections
// and processing instructions are stepped over whole, since a '<' inside them opens nothing. An
// empty-element tag adds no level: an element holding only such a tag counts 1, one holding a
// child with its own end tag counts 2.
int XmlNestingDepth(std::string_view text, int nLimit)
{
    int nDepth = 0;
    int nMax = 0;
    const std::size_t n = text.size();
    auto skipPast = [&](std::size_t from, const char* end) {
        const std::size_t at = text.find(end, from);
        return at == std::string_view::npos ? n : at + std::strlen(end);
    };
    for (std::size_t i = text.find('<'); i < n; i = text.find('<', i)) {
        if (text.compare(i, 4, "<!--") == 0) {
            i = skipPast(i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(i + 9, "]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            i = skipPast(i + 2, "?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            i = skipPast(i + 2, ">");
        } else if (text.compare(i, 2, "</") == 0) {
            // An end tag outside every element is skipped by the parser: it closes nothing.
            nDepth = std::max(nDepth - 1, 0);
            i = skipPast(i + 2, ">");
        } else {
            // A start tag: up to its '>' outside quoted attribute values.
            char quote = 0;
            // A '>' inside a quoted value does not end the tag, so the open quote character is
            // remembered until the same one returns.
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                if (quote) {
                    if (text[j] == quote)
                        quote = 0;
                } else if (text[j] == '"' || text[j] == '\'') {
                    quote = text[j];
                } else if (text[j] == '>') {
                    break;
                }
            }
            // A tag cut off by the end of the text still counts as opened.
            if (j >= n || text[j - 1] != '/')
                nMax = std::max(nMax, ++nDepth);
            // The maximum grows by one at a time, so with a limit of 256 the answer here is 257.
            if (nMax > nLimit)
                return nMax;
            i = j + 1;
        }
    }
    return nMax;
}

std::string PaddedXmlText(std::string_view text)
{
    std::string padded;
    padded.reserve(text.size() + kXmlTextPadding);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            padded += text[i];
        } else {
            // A CR takes a directly following LF with it: CR LF gives one line break, CR CR LF
            // gives two.
            padded += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    padded.append(kXmlTextPadding, '\0');
    return padded;
}

bool ParseXmlText(TiXmlDocument& doc, std::string_view text, const std::string& strName, TiXmlEncoding encoding)
{
    // Parse adds to the nodes already there, and TinyXML keeps the first error set, so a reused
    // document needs both cleared.
    doc.Clear();
    doc.ClearError();
    doc.SetValue(strName);
    // The parser recurses once an element: a text nested past any real file's depth would
    // exhaust the stack, so it is refused unread.
    if (XmlNestingDepth(text, kMaxXmlDepth) > kMaxXmlDepth) {
        TRACE(L"xml: %S nests deeper than %d elements; it is not read\n", strName.c_str(), kMaxXmlDepth);
        doc.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
        return false;
    }
    const std::string padded = PaddedXmlText(text);
    doc.Parse(padded.c_str(), nullptr, encoding);
    return !doc.Error();
}

bool LoadXmlFile(TiXmlDocument& doc, const std::string& strNativePath)
{
    const auto bytes = ReadNativeFileBytes(strNativePath);
    if (!bytes) {
        doc.Clear();
        doc.ClearError();
        doc.SetValue(strNativePath);
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return ParseXmlText(doc, *bytes, strNativePath);
}

bool DeclaresUtf8(std::string_view bytes, const TiXmlDocument& doc)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return true;
    // The first declaration decides; one that names no encoding answers false.
    for (const TiXmlNode* p = doc.FirstChild(); p; p = p->NextSibling())
        if (const TiXmlDeclaration* pDecl = p->ToDeclaration()) {
            std::string enc = pDecl->Encoding();
            // The cast matters: tolower is undefined for a negative char.
            for (char& c : enc)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return enc == "utf-8" || enc == "utf8";
        }
    return false;
}

} // namespace plat
