// The pictures of the flashcards window: the toolbar glyphs, the star and the side dots.
#pragma once

#include <QIcon>
#include <QImage>

namespace verbo::FlashcardPictures {

constexpr int kStarSize = 28;
constexpr int kDotSize = 10;
constexpr int kDotPitch = 16; // dots are this far apart

enum class Glyph { Shuffle, Previous, Next, Settings };
QIcon toolbarIcon(Glyph glyph);
QImage star(bool filled);
QImage dot(bool current);

} // namespace verbo::FlashcardPictures
