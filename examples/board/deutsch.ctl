% Die deutsche Seite des Brettes: written in UTF-8, as a Linux editor writes it. kelp stores
% every text in code page 437, the board's own character set, so ä is the byte 0x84 and
% ─ the byte 0xC4, exactly as a DOS editor would have written them.

% The German callers' change-setup menu, reached from the CHANGE menu.
Menu AENDERN
  MenuHeader     Change
  Title          ─── Einstellungen ändern ───
  Chg_City                 Twit      "Wohnort"             "W"
  Chg_Password             Twit      "Paßwort"             "P"
  Chg_Help                 Twit      "Hilfestufe"          "H"
  Chg_Width                Twit      "Bildschirmbreite"    "B"
  Chg_Language             Twit      "Sprache"             "S"
  Chg_Protocol             Twit      "Übertragungsprotokoll" "T"
  Display_Menu   CHANGE    Twit      "Zurück"              "Z"
  Display_Menu   MAIN      Twit      "Hauptmenü"           "M"
end
