// Host category ids the library asks for by number.
#pragma once

constexpr int CATEGORY_HS_A = 110001; // all Shanghai and Shenzhen A shares
constexpr int CATEGORY_MY_STOCKS = 999999; // the user's own stocks
constexpr int CATEGORY_INDEX_CHOICES = 990001; // the indices a chart offers under "选择大盘"
