// XML files and texts handed to TinyXML safely.
//
// TinyXML steps over a UTF-8 sequence by the length its lead byte announces, without looking at
// the bytes it steps over; a text that ends inside a sequence (an unterminated attribute ending
// in byte 0xE8, say) would make it step past a single terminating NUL and read on beyond the
// buffer. Every XML the system reads goes through these functions, which parse a copy that ends
// in kXmlTextPadding NUL bytes, more than the longest step.
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

inline constexpr std::size_t kXmlTextPadding = 8;
// The deepest element nesting ParseXmlText reads; a deeper text is refused before it is parsed,
// since the parser recurses once an element.
inline constexpr int kMaxXmlDepth = 256;

// The deepest element nesting of an XML text, counted in one pass without building it; stops
// counting once past nLimit.
int XmlNestingDepth(std::string_view text, int nLimit);

// The text as TinyXML's own file reader hands it on (CR LF and lone CR made LF), followed by
// kXmlTextPadding NUL bytes.
std::string PaddedXmlText(std::string_view text);
// Parses the text into doc, whose value becomes strName (so that diagnostics can name it), as
// UTF-8 or, with TIXML_ENCODING_LEGACY, byte by byte unless the text declares UTF-8. FALSE when
// it is malformed (doc then says where and why) or nests deeper than kMaxXmlDepth (refused
// unread, with one debug line).
bool ParseXmlText(TiXmlDocument& doc, std::string_view text, const std::string& strName,
                  TiXmlEncoding encoding = TIXML_ENCODING_UTF8);
// The same for a file by its native path; FALSE with doc's error TIXML_ERROR_OPENING_FILE when
// the file cannot be read.
bool LoadXmlFile(TiXmlDocument& doc, const std::string& strNativePath);
// Whether a text parsed into doc is UTF-8: it starts with the UTF-8 byte-order mark or its
// declaration names "utf-8"; otherwise its text is taken as GBK.
bool DeclaresUtf8(std::string_view bytes, const TiXmlDocument& doc);

} // namespace plat
