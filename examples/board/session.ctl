% A caller's visit: who may log on and for how long, the limits of each
% privilege class, uploads, the screens shown, and where areas and menus are.

Session
  Logon Level      Normal
  Logon TimeLimit  15
  Min Logon Baud   1200

  Define Normal Time        60
  Define Normal Cume        90
  Define Normal File Limit  1000
  Define Normal File Ratio  10
  Define Worthy Time        90
  Define Worthy Cume        120
  Define Worthy File Limit  4000
  Define Sysop Time         1440
  Define Sysop Cume         1440
  Define Sysop File Limit   32767

  Upload Check Dupes Extension
  Upload Reward      10%
  Upload Log         Logs\Upload.Log
  Upload Space Free  2000000
  MailChecker Reply  Normal
  MailChecker Kill   Normal
  Kill Private       Ask
  Ask Phone
  Edit Menu          EDIT
  Chat Capture
  Yell Off

  Uses Logo       Misc\Logo
  Uses Welcome    Misc\Welcome
  Uses NewUser1   Misc\NewUser1
  Uses TimeWarn   Misc\TimeWarn
  Uses ByeBye     Misc\ByeBye
  Uses OrvedHelp  Misc\EditHelp
  File Date       Automatic dd-mm-yy
  Format Date     %d-%b-%y
  Format Time     %H:%M

  First Menu  MAIN
  Area Data   Area.Dat
  Area Index  Area.Idx
  Menu Path   Menus
end
