#pragma once
// A colour value of a Colours statement: its words read into a text attribute, and the words
// that give an attribute back.
#include <cstdint>
#include <string>
#include <string_view>

struct RunState;

// The words of a colour value besides the colours: "on" names the background, a blink word
// sets the blink bit.
inline constexpr std::string_view COLOUR_ON = "on";
inline constexpr std::string_view COLOUR_BLINK_WORDS[] = {"blink", "blinking"};

// Tokens in any order: the last foreground and the last background ("on" <colour>) win, and
// a blink word sets the blink bit. A bright background keeps only its low three bits. An
// unknown colour word is reported and counts as black; no words at all give 0.
uint8_t colour_attribute(RunState& state, std::string_view value);

// "Yellow on Black", with " Blink" for a blinking one.
std::string colour_value_words(uint8_t attribute);
