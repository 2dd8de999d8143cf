// Texts kept out of plain sight in the program and its files (names of developer files):
// the UTF-8 bytes mixed with a running key and written as lower-case hex. This hides a
// text from a casual look; it protects nothing.
#pragma once

#include <QString>

namespace verbo {

QString scrambleText(const QString &text);
// The text a scrambled one stands for; "" when scrambled is not such a text.
QString unscrambleText(const QString &scrambled);

} // namespace verbo
