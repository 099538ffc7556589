// K-line periods and rights adjustment modes of the stock-data library.
#pragma once

// K-line periods. Bars of the minute periods carry minute codes, the others day codes.
#define KTYPE_MIN5 1
#define KTYPE_MIN15 2
#define KTYPE_MIN30 3
#define KTYPE_MIN60 4
#define KTYPE_DAY 5
#define KTYPE_WEEK 6
#define KTYPE_MONTH 7
#define KTYPE_YEAR 8
#define KTYPE_MIN1 9

// Rights adjustment modes of CKData::ChangeCurFormat.
#define RIGHTS_NONE 1
#define RIGHTS_BACKWARD 2
#define RIGHTS_FORWARD 3
