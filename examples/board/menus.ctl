% The board's menus: one .MNU file each, in the menu path of the Session section.
% An option line is: [modifiers] verb [argument] privilege[/keys] "description" "key"

% The main menu, also written as START.MNU for the first-menu setting.
Menu MAIN START
  Title          Main Menu
  MenuFile       Misc\MainMenu Novice Regular
  MenuColour     14
  Display_Menu   MESSAGE   Normal    "Message areas"   "M"
  Display_Menu   FILE      Normal    "File areas"      "F"
  Display_Menu   CHANGE    Normal    "Change setup"    "C"
  nodsp Display_File Misc\Bulletin Twit "Bulletins" "B"
  Statistics               Normal    "Statistics"      "S"
  UserList                 Worthy    "User list"       "U"
  Yell                     Normal    "Page the sysop"  "Y"
  Leave_Comment            Twit      "Comment to sysop" "L"
  Who_Is_On                Normal    "Who is on"       "W"
  local Xtern_Dos Doors\Door.Bat Sysop/A "Door"       "D"
  Version                  Twit      "Version"         "V"
  Goodbye                  Twit      "Goodbye"         "G"
end

Menu MESSAGE
  MenuHeader     Message
  Title          Message Menu
  HeaderFile     Misc\MsgHead Novice
  Area_Change    M         Twit      "Change area"     "A"
  Read_Next                Twit      "Next message"    "N"
  Read_Previous            Twit      "Previous"        "P"
  same_direction           Twit      "Same direction"  "="
  Enter_Message            Normal    "Enter a message" "E"
  Msg_Reply                Normal    "Reply"           "R"
  Msg_List                 Twit      "List"            "L"
  Msg_Scan                 Twit      "Scan"            "S"
  Msg_Inquire              Normal    "Inquire"         "I"
  Msg_Kill                 Normal    "Kill"            "K"
  echo matrix Forward      Worthy    "Forward a copy"  "F"
  Msg_CheckMail            Twit      "Check mail"      "C"
  Msg_Tag                  Normal    "Tag areas"       "T"
  Msg_Browse               Twit      "Browse"          "B"
  Display_Menu   MAIN      Twit      "Main menu"       "M"
  Goodbye                  Twit      "Goodbye"         "G"
end

Menu FILE
  SilentMenuHeader File
  Title          File Menu
  MenuLength     22
  Area_Change    F         Twit      "Change area"     "A"
  File_Titles              Twit      "File titles"     "F"
  Locate                   Twit      "Locate a file"   "L"
  Contents                 Twit      "Archive contents" "C"
  Type                     Normal    "Type a file"     "T"
  Download                 Normal    "Download"        "D"
  Upload                   Normal    "Upload"          "U"
  NewFiles                 Twit      "New files"       "N"
  File_Tag                 Normal    "Tag files"       "G"
  Raw                      Sysop     "Raw directory"   "R"
  File_Kill                Sysop     "Kill a file"     "K"
  Override_Path            Sysop     "Override path"   "O"
  Display_Menu   MAIN      Twit      "Main menu"       "M"
end

Menu CHANGE
  MenuHeader     Change
  Title          Change Your Setup
  Chg_City                 Twit      "City"            "C"
  Chg_Password             Twit      "Password"        "P"
  Chg_Help                 Twit      "Help level"      "H"
  Chg_Width                Twit      "Screen width"    "W"
  Chg_Length               Twit      "Screen length"   "L"
  Chg_More                 Twit      "More prompt"     "M"
  Chg_Video                Twit      "Video mode"      "V"
  Chg_Editor               Twit      "Editor"          "E"
  Chg_HotKeys              Twit      "Hotkeys"         "K"
  Chg_Language             Twit      "Language"        "G"
  Chg_Protocol             Twit      "Protocol"        "T"
  Chg_Archiver             Twit      "Archiver"        "A"
  stay Chg_Clear           Twit      "Clear screen"    "S"
  Display_Menu   AENDERN   Twit      "Auf Deutsch"     "D"
  Display_Menu   MAIN      Twit      "Main menu"       "Q"
end

% The message editor's menu, named by "Edit Menu" in the Session section.
Menu EDIT
  Title          Editor Menu
  nocls Edit_Save          Twit      "Save message"    "S"
  Edit_Abort               Twit      "Abort"           "A"
  Edit_List                Twit      "List"            "L"
  Edit_Edit                Twit      "Edit a line"     "E"
  Edit_Insert              Twit      "Insert a line"   "I"
  Edit_Delete              Twit      "Delete a line"   "D"
  Edit_Continue            Twit      "Continue"        "C"
  Edit_To                  Normal    "Change To"       "T"
  Edit_Subj                Normal    "Change subject"  "J"
  Edit_Quote               Normal    "Quote"           "Q"
  Read_DiskFile            Sysop     "Read a file"     "R"
end
