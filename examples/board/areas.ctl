; The board's message and file areas. Each area is created on disk when it is missing:
; *.MSG areas as directories, Plexa areas as a .pxd/.pxi pair.

Area 1
  MsgName LOCAL
  MsgInfo Local chatter
  Local Msg\Local
  Access Normal
  Origin 0 The Example Board
  FileInfo General files
  Download Files\General
  Upload Files\Uploads
  MsgMenuName MSGMENU
  FileMenuName FILEMENU
end

Area 2
  MsgName PROGRAMMING
  MsgInfo Echo: programming
  Type Plexa
  EchoMail Msg\Program
  Renum Max 500
  Renum Days 30
  Access Worthy
  Origin 1 The Example Board, programming echo
  ; Only the normal class is held to public messages.
  Normal Public Only
  Sysop Anonymous
  MsgOverride E sysop
  MsgOverride K asstsysop/AB
end

Area Matrix
  MsgInfo Netmail
  Matrix Msg\Matrix
  Private Only
  Use RealName
  MsgAccess Normal
  FileAccess Sysop
end

Area Sysop
  MsgInfo The sysop's own
  Conference Msg\Sysop
  ; Given after the path, the type still drops the path's trailing backslash.
  Type Plexa
  Access Sysop/A
  High Bit
  FileInfo Sysop's files
  Download Files\Sysop
  FileOverride D asstsysop
  Barricade Sysop.Bar
end

; Area 1 again: only its description changes.
Area 001
  MsgInfo Local chatter and news
end
