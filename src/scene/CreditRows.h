// The ending's credit table: two heading lines, then the rows that scroll up the right half of
// the screen, section by section. Texts are UTF-8, each at most 259 bytes.
#pragma once

constexpr int kCreditRowCount = 35;
constexpr int kCreditRowBytes = 260;

extern const char CreditRows[kCreditRowCount][kCreditRowBytes];
