% The languages the board speaks (compiled .LTF files in the language
% directory) and the colours of its screens.

Language
  Language English
  Language Deutsch
end

Colours
  Menu Name       Yellow
  Menu Highlight  White on Blue
  Menu Text       Grey
  File New        LightGreen Blink
  Message Quote   LightCyan
  Status Bar      Black on Grey
  Wfc Name        White on Blue
end
