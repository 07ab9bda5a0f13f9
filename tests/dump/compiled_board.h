#pragma once
// One small board compiled with every output switch: a parameter file with both Opus files,
// two areas (*.MSG and Plexa) with their index, alias and Opus area files, a menu written
// under two names, COLOURS.DAT and a protocol control file.
#include "params/prm_test_support.h"
#include "test_support.h"

namespace dump_test {

struct Board {
  kelp_test::ScratchDir dir;
  kelp_test::Compiled compiled;

  Board() {
    std::string ctl =
        kelp_test::required_sections(dir) + "version14 Opus14.Prm\nversion17 Opus17.Prm\n" +
        kelp_test::section("matrix", "address 2:250/0\naddress 2:250/1.7") +
        kelp_test::section("session",
                           "menu path Menus\narea data Area.Dat\narea index Area.Idx\n"
                           "define normal time 30\ndefine sysop time 90") +
        "Area 12\n MsgInfo General talk\n Local Msg\\General\n Access normal/1A\n"
        " Origin 1 Elsewhere\n Anonymous\n MsgOverride e sysop/B\nEnd\n"
        "Area Chat\n Type plexa\n EchoMail Msg\\Chat\n Renum max 200\n Renum days 30\nEnd\n"
        "Menu MAIN START\n title Main menu\n nodsp local Goodbye Twit/2 \"Goodbye\" \"G\"\n"
        " Xtern_Os2 Door.Cmd Sysop \"Door\"\nEnd\n"
        "Protocol Zmodem\n type batch\n type errorlevel\n downloadkeyword \"Sent\"\nEnd\n";
    dir.write("Bbs/Menus/.keep", "");
    compiled = kelp_test::compile(ctl, {"-x", "-u"});
  }
};

}  // namespace dump_test
