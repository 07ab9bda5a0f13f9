// A board that uses every statement of every table at least once, with values other than
// their defaults, back from its compiled files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board_round_trip.h"
#include "core/control_file_reader.h"
#include "core/control_language.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/verb_table.h"
#include "formats/colour_table.h"
#include "test_support.h"

namespace {

// Statements such as Multitasker and Log Level are repeated with another word each time, because
// unused_words wants each word of the tables on some line. The closing include is followed only by
// the compile; unused_words does not open included files, so the word test joins the text of
// MATRIX itself.
constexpr const char* SYSTEM = R"(version14 Opus14.Prm
version17 Opus17.Prm
section Notes
  skipped unread
end
System
  Path System C:\Bbs\
  Name The Every Statement Board
  Sysop Ailsa Mackay
  Snoop
  Video Dos
  Video Fossil
  Video IBM
  Video Bios
  Video IBM/Snow
  Video Fast
  Path Misc Misc
  Path Language Lang
  Path Temp C:\Bbs\Temp\
  Path Outbound \Mail\Out
  Path Ipc Ipc
  File Password Misc\Secret
  Uses Password Misc\Passwd
  Log File Logs\Every.Log
  Log Mode Terse
  Log Mode Verbose
  Log Level Terse
  Log Level Verbose
  Log Level Trace
  Log Level 3
  Log Mode Trace
  Task 7
  Multitasker None
  Multitasker Auto
  Multitasker DoubleDos
  Multitasker TopView
  Multitasker MultiLink
  Multitasker MsWindows
  Multitasker PC-MOS
  Multitasker DesqView
  Reboot
  Dos Close
  No Share
  App anything
  Application anything
end
Equipment
  Output Local
  Output Com3
  Baud Maximum 57600
  Busy ATH1|
  Init ATZ|
  Ring RING
  Answer ATA|
  Connect CONNECT FAST
  Mask Carrier 64
  Mask Handshaking XON
  Mask Handshaking CTS
  Mask Handshaking DSR
  Send Break
  No critical
  App anything
  Application anything
end
include matrix.ctl
)";

// Stored as matrix.ctl in the compile test. Since the second tree receives no control files, the
// recovered board.ctl has to carry these settings itself for the outputs to agree.
constexpr const char* MATRIX = R"(Matrix
  Address 3:712/40.2
  Address 712/41
  Address 3:713
  Gate
  Path Netinfo Nodes
  FidoUser Fido\User.Lst
  Nodelist Version 5
  Nodelist Version 6
  Nodelist Version 7
  Nodelist Version FD
  Log EchoMail Echo.Log
  After Edit Exit 11
  After EchoMail Exit 12
  After Local Exit 13
  Message Show Ctl_A to Sysop
  Message Show SeenBy to AsstSysop
  Message Show Private to Clerk
  Message Send Unlisted Extra 75
  Message Edit Ask Private Normal
  Message Edit Ask Crash Worthy
  Message Edit Ask FileAttach Privil
  Message Edit Ask KillSent Favored
  Message Edit Assume Hold Extra
  Message Edit Assume FileRequest Clerk
  Message Edit Assume UpdateRequest AsstSysop
  Message Edit Assume FromFile Sysop
  App anything
  Application anything
end
)";

// The names here tie the board together: MAIN and EDIT are menus built by menus(), and English and
// Gaidhlig are language files that the compile test supplies below Bbs/Lang. Renaming one of them
// means changing the other place too. The remaining display file kinds and screen colours are
// added by file_kinds_and_colours, which opens the Session and Colours sections a second time.
constexpr const char* SESSION = R"(Session
  Min Logon Baud 1200
  Min Nontty Baud 2400
  Logon Preregistered
  Logon Level Limited
  Logon TimeLimit 25
  Define Normal Time 30
  Define Normal Cume 45
  Define Normal Logon Baud 1200
  Define Normal File Limit 500
  Define Normal File Ratio 5
  Define Normal File Baud 2400
  Define Worthy Time 90
  Define Twit Time 10
  Define Hidden Cume 999
  Define Disgrace Time 5
  Define Limited Time 15
  Define Privil File Ratio 3
  Define Favored File Baud 9600
  Define Extra Cume 200
  Define Clerk Logon Baud 2400
  Define AsstSysop Time 600
  Define Sysop Time 1440
  Ratio Threshold 20
  UserList Minimum Limited
  UserList Maximum Sysop
  After Call Exit 7
  Upload Check Dupe
  Upload Check Dupes Extension
  Upload Check Virus Virus.Bat
  Upload Reward 15%
  Upload Log Logs\Upload.Log
  Upload .Bbs Level Clerk
  Upload Space Free 123456
  MailChecker Kill Normal
  MailChecker Reply Worthy
  Kill Private Never
  Kill Private Ask
  Kill Private Always
  Comment To Sysop
  No RealName
  No Hogging
  No FilesBbs Download Worthy
  Ask Phone
  Ask Alias
  Ask Real
  Alias System
  Edit Disable UserList
  Edit Disable Quillo
  Edit Disable Orved
  Edit Menu EDIT
  Local Editor Qed.Exe %s
  Local Input
  Chat External Chat.Exe /p
  Chat Capture
  External Protocol Errorlevel 30
  External BatchProtocol Errorlevel 31
  External ExitProtocol Errorlevel 32
  External BatchExitProtocol Errorlevel 33
  Yell Off
  Input Value 9
  FileList Margin 12
  Charset Swedish
  Charset Chinese
  Save Directories CDZ
  Arrow
  Compatible
  StatusLine
  Single
  Global
  App anything
  Application anything
  Uses NewUser2 Misc\Second
  Uses Welcome Misc\Welcome
  Uses Rookie Misc\Rookie
  File NewUser2 Misc\NewUser2
  Uses Logo Misc\Logo
  Uses Application Misc\Apply
  Uses NewUser1 Misc\New1
  Uses Quote Misc\Quotes
  Uses DayLimit Misc\DayLim
  Uses TimeWarn Misc\TimeWarn
  Uses TooSlow Misc\TooSlow
  Uses LocateHelp Hlp\Locate
  Uses ContentsHelp Hlp\Contents
  Uses XferBaud Misc\XferBaud
  Uses FileAreas Misc\FAreas
  Uses MsgAreas Misc\MAreas
  Uses OpedHelp Hlp\Oped
  Uses QuilloHelp Hlp\Quillo
  Uses OrvedHelp Hlp\Orved
  Uses DrabHelp Hlp\Drab
  Uses LoreHelp Hlp\Lore
  Uses ReplaceHelp Hlp\Replace
  Uses InquireHelp Hlp\Inquire
  Uses Leaving Misc\Leaving
  Uses Returning Misc\Return
  Uses ByeBye Misc\ByeBye
  Uses Barricade Misc\Barr
  Uses BadLogon Misc\BadLogon
  Uses NoSpace Misc\NoSpace
  Uses BeginChat Misc\BChat
  Uses EndChat Misc\EChat
  Uses Shell_Leaving Misc\ShLeave
  Uses Shell_Returning Misc\ShRet
  Uses NoMail Misc\NoMail
  Uses NotFound Misc\NotFound
  Uses Cant_Enter_Area Misc\NoEntry
  Uses FileName_Format Misc\FnFmt
  Uses ScanHelp Hlp\Scan
  Uses ProtocolDump Misc\Protos
  Uses Tunes Misc\Tunes
  Uses ListHelp Hlp\List
  File Date Automatic
  File Date None
  File Date yymmdd
  File Date mm/dd/yy
  File Date mm-dd-yy
  File Date dd
  File Date Automatic mm-dd-yy
  File Date None dd-mm-yy
  File Date Manual yymmdd
  File Date Manual yy-mm-dd
  Format Time %H.%M
  Format Date %d %b %Y
  Format MsgHeader %n: %s
  Format MsgFormat %t
  Format MsgFooter -- %n
  Format FileHeader Files in %a
  Format FileFormat %f %s %d
  Format FileFooter %c files
  Highest MsgArea 500
  Highest FileArea 400
  First Menu MAIN
  First Message Area 2
  First File Area 3
  Area Data Area.Dat
  Area Index Area.Idx
  Area Change Keys <>?
  Menu Path Menus
  ProtocolCtl Proto.Ctl
end
Language
  Language English
  Language Gaidhlig
  App anything
  Application anything
end
Colours
  Menu Name Yellow on Blue Blink
  File New White on Red
  Status Chat LightGreen
  Wfc Line Black on Grey
end
Reader
  Archivers Archive.Ctl
  Packet Name EVERY
  Work Directory Olr
  Phone Number +44 1856 555
  Max Messages 750
  App anything
  Application anything
end
)";

constexpr const char* AREAS = R"(Area 1
  Type *.MSG
  Local Msg\Local
  Access Worthy/1A
  MsgInfo Local chatter
  FileInfo Local files
  MsgName LOCALMSG
  MsgMenuName MSGMENU
  FileMenuName FILEMENU
  MenuPath ignored
  Download Files\Local
  Upload Files\Up
  Barricade Barr\Local
  Origin 1 The Every Statement Board
  Renum Max 300
  Public Only
  Anonymous
  High Bit
  No
  Use RealName
  Alias
  MsgOverride e sysop/B
  FileOverride D clerk
  Normal Private Only
  Worthy Read-Only
  Twit EchoMail Msg\Local
  Normal Alias
  App anything
  Application anything
end
Area Net
  Netmail Msg\Net
  Type PlexaMail
  Renum Days 14
  MsgAccess Normal
  FileAccess Sysop/X
  MsgBarricade Barr\Msg
  FileBarricade Barr\File
  FileList Lists\Net.Lst
  Private and
  Read
end
Area Echo
  Type Plexa
  EchoMail Msg\Echo
  Use Real
  Public and
end
Area Conf
  Conference Msg\Conf
  Worthy Conf Msg\Conf
  Disgrace Anonymous
  Limited High Bit
  Privil No
  Privel Public Only
  Favored Alias
  Extra Use RealName
  Clerk Read-Only
  AsstSysop Private Only
  Sysop Anonymous
  Type 1
  Matrix Msg\Conf
end
Area 001
  MsgInfo Local chatter, again
end
)";

// A protocol with every row of the Protocol section, each with a value of its form that
// names the statement, so that no two fields hold the same value.
std::string every_protocol_statement() {
  std::string out = "Protocol Zmodem\n";
  int number = 10;
  for (const ProtocolStatement& row : protocol_statements()) {
    std::string word(nth_word(row.words, 1));
    std::string value;
    if (row.form == ValueForm::Number) value = " " + std::to_string(number++);
    if (row.form == ValueForm::Ignored) value = " anything";
    if (row.form == ValueForm::Text) {
      value = row.text == TextForm::Word       ? " C:\\Bbs\\" + word + ".Log"
              : row.text == TextForm::Unquoted ? " \"say \"\"" + word + "\"\" now\""
                                               : " dsz %d " + word + " @%s \"Sending\"";
    }
    out += "  " + std::string(row.words) + value + "\n";
  }
  return out + "end\n";
}

// Every display file again as "File", and every screen element in a colour of its own, the
// colour words taken in turn.
std::string file_kinds_and_colours() {
  std::string out = "Session\n";
  for (const WordSlot& slot : group_named("Session section")->slots)
    if (slot.statement == "uses")
      for (std::string_view kind : slot.words)
        out += "  File " + std::string(kind) + " Misc\\F" + std::string(kind) + "\n";
  out += "end\nColours\n";
  constexpr size_t N = std::size(COLOUR_NAMES);
  for (size_t i = 0; i < COLOUR_SLOTS; ++i)
    out += "  " + std::string(COLOUR_ELEMENTS[i].name) + " " +
           std::string(COLOUR_NAMES[i % N].name) + " on " +
           std::string(COLOUR_NAMES[(i + 5) % N].name) + (i % 7 == 0 ? " Blinking" : "") + "\n";
  return out + "end\n";
}

// The menus: every menu statement, every modifier, and every verb on an option line.
std::string menus() {
  // The menu names MAIN and EDIT must match the First Menu and Edit Menu lines of SESSION. The
  // long option line stacks many modifiers before a single verb, and the lines starting with
  // "then" and "else" follow it directly, so their order is part of what is tested.
  std::string m =
      "Menu MAIN START\n"
      "  MenuHeader None\n  MenuHeader Message\n  MenuHeader File\n  MenuHeader Change\n"
      "  SilentMenuHeader None\n  SilentMenuHeader File\n  SilentMenuHeader Change\n"
      "  SilentMenuHeader Chat\n  SilentMenuHeader Message\n"
      "  Title The Main Menu\n"
      "  MenuFile Misc\\Main Novice Regular Expert Hotflash\n"
      "  HeaderFile Misc\\Head Novice Regular Expert Hotflash\n"
      "  MenuLength 21\n"
      "  MenuColour 14\n"
      "  App anything\n"
      "  Application anything\n"
      "  ctl nodsp nocls stay usrlocal usrremote reread Goodbye Twit/2 \"Bye\" \"G\"\n"
      "  then local echo Yell Normal \"Page\"\n"
      "  else matrix conf Version Normal\n";
  const VerbTable verbs = unsorted_verb_table();
  // Walking the table itself puts a newly added verb on an option line without a change here.
  for (size_t i = 0; i < VERB_COUNT; ++i) {
    const Verb& v = verbs.verbs[i];
    m += "  " + std::string(v.name);
    // Verb number 101 gets EDIT, the name of the menu defined at the end of this text. Any other
    // verb that takes an argument gets one made from its index, such as Arg3 for index 3, so no
    // two verbs share it.
    if (verb_takes_argument(v.number)) m += v.number == 101 ? " EDIT" : " Arg" + std::to_string(i);
    // The option text carries the index and is unique, while the keys repeat after 26 verbs: index
    // 27 gives "Option 27" with the key "B".
    m += " Worthy \"Option " + std::to_string(i) + "\" \"" +
         std::string(1, static_cast<char>('A' + i % 26)) + "\"\n";
  }
  m += "end\n"
       "Menu EDIT\n"
       "  MenuHeader Chat\n"
       "  Title Editor\n"
       "  Edit_Save Twit \"Save\" \"S\"\n"
       "end\n";
  return m;
}

// The words of the control language that no line of `ctl` uses at their place, section by
// section ("Menu section: menufile 3 hotflash").
std::vector<std::string> unused_words(const std::string& ctl) {
  // Every line, by the group of the section it stands in, with the group's prefixes taken off.
  std::map<std::string_view, std::vector<std::vector<std::string>>> lines;
  // Holds the prefixes as the board spells them, so the check below compares them with same_word
  // instead of looking them up as keys.
  std::map<std::string_view, std::vector<std::string>> prefixes_used;
  // Null means that the current line is outside every section.
  const LanguageGroup* group = nullptr;
  size_t start = 0;
  // Only lines that end in a newline are seen; text after the last one would be dropped, so each
  // part of the board has to end with a newline.
  for (size_t end; (end = ctl.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = ctl.substr(start, end - start);
    clean_ctl_line(line);
    std::vector<std::string> words;
    // Words are numbered from 1, and the first empty result ends the line.
    for (int n = 1; !nth_word(line, n).empty(); ++n) words.emplace_back(nth_word(line, n));
    if (words.empty()) continue;
    // The first word alone decides which group opens. The opening line is not recorded, so the
    // words after it, as in "Menu MAIN START", do not count as used.
    if (group == nullptr) {  // a section's opening line, or a line outside sections
      group = group_opened_by(words[0]);
      continue;
    }
    if (same_word(words[0], "end")) {
      group = nullptr;
      continue;
    }
    // Takes off several prefixes in a row but always leaves the last word, even if it is a prefix
    // itself. Every recorded line therefore has a word 0, which the slot check below reads without
    // testing. With Worthy as a prefix, "Worthy Conf Msg\Conf" is recorded as "Conf Msg\Conf", and
    // its positions count from Conf.
    while (words.size() > 1 && is_one_of(words[0], group->prefixes)) {
      prefixes_used[group->name].push_back(words[0]);
      words.erase(words.begin());
    }
    lines[group->name].push_back(words);
  }
  std::vector<std::string> unused;
  for (const LanguageGroup& g : control_language()) {
    // Lines are filed under the section they stand in, so a group that no word opens has no lines
    // to be checked against.
    if (g.openers.empty()) continue;
    for (std::string_view prefix : g.prefixes) {
      // Indexing creates an empty list for a section the board never uses, and so all its prefixes
      // are reported as unused.
      const std::vector<std::string>& used = prefixes_used[g.name];
      if (std::none_of(used.begin(), used.end(),
                       [&](const std::string& w) { return same_word(w, prefix); }))
        unused.push_back(std::string(g.name) + ": prefix " + std::string(prefix));
    }
    for (const WordSlot& slot : g.slots) {
      for (std::string_view word : slot.words) {
        bool used = false;
        for (const std::vector<std::string>& w : lines[g.name]) {
          // An empty statement accepts any line of the group. A selector, where there is one, must
          // be the second word, so a line of one word cannot match it.
          if (!slot.statement.empty() && !same_word(w[0], slot.statement)) continue;
          if (!slot.selector.empty() && (w.size() < 2 || !same_word(w[1], slot.selector))) continue;
          for (size_t at = 0; at < w.size(); ++at) {
            // Positions count from 1, with the statement as word 1: in "Message Edit Ask Crash
            // Worthy", Crash is at index 3 and matches position 4. Position 0 accepts any place
            // after the statement, or any place at all when the slot names no statement.
            bool place = slot.position == 0 ? at > 0 || slot.statement.empty()
                                            : at + 1 == static_cast<size_t>(slot.position);
            // The port number follows "com" in the same word.
            bool same =
                same_word(w[at], word) || (word == "com" && same_word(w[at].substr(0, 3), word));
            used = used || (place && same);
          }
        }
        if (!used)
          unused.push_back(std::string(g.name) + ": " + std::string(slot.statement) + " " +
                           std::to_string(slot.position) + " " + std::string(word));
      }
    }
  }
  return unused;
}

}  // namespace

TEST(EveryStatementBoard, UsesEveryWordOfTheControlLanguage) {
  std::string ctl =
      std::string(SYSTEM) + MATRIX + SESSION + file_kinds_and_colours() + AREAS +
      every_protocol_statement() + menus();
  std::string missing;
  for (const std::string& w : unused_words(ctl)) missing += w + "\n";
  EXPECT_EQ(missing, "");
}

TEST(EveryStatementBoard, CompilesBackIntoTheSameBoard) {
  kelp_test::ScratchDir scratch;
  recover_test::BoardInputs inputs = {
      {"board.ctl", std::string(SYSTEM) + SESSION + file_kinds_and_colours() + AREAS +
                        every_protocol_statement() + menus()},
      {"matrix.ctl", MATRIX},
      {"Bbs/Lang/English.LTF",
       std::string(34, '\0') + "\x10\x01\x20\x02" + std::string(20, '\x03')},
      {"Bbs/Lang/Gaidhlig.LTF", std::string(58, '\x05')},
      {"Bbs/Misc/Welcome.Bbs", "Welcome\r\n"},
  };
  recover_test::RoundTrip t = recover_test::round_trip(scratch.path(), inputs, {"-x", "-u"});
  EXPECT_EQ(t.failure(), "");
  EXPECT_GE(t.outputs, 20u);
}
