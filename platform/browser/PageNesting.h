// How deep an HTML page nests, measured before the page reader builds its tree, so that a page
// nested beyond any real page's depth is cut instead of taking the reader's time and stack.
// Internal to the browser control.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat::html {

// Pages nesting deeper than this are shown cut where they pass it.
inline constexpr std::size_t kMaxPageDepth = 400;

// The offset of the first start tag (or text) that takes the page deeper than nMaxDepth elements, as an
// HTML reader builds them: elements close by their end tags and by the tags that end them
// implicitly (a paragraph by the next block, an item by the next item, a cell by the next cell),
// and a formatting element closed implicitly still counts, since the reader opens it again.
// Scripts, styles and the other raw-text elements hold no elements. A page is also cut where
// the formatting elements it makes a reader open again outnumber its bytes (a few thousand
// aside), which would make its elements grow with the square of its length. npos when neither
// happens. One pass over the page.
std::size_t FirstTooDeepTag(std::string_view html, std::size_t nMaxDepth = kMaxPageDepth);

} // namespace plat::html
