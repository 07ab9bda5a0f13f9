; Opus programs running beside the board read its settings from their own parameter
; files, written with the board's own parameter file (-p or -x). With -s103 and -s110
; (or -x) every area also gets its Opus area files.
version14 Opus14.Prm
version17 Opus17.Prm

; Areas that Opus programs share. With -s103 and -s110 (or -x) each gets SYSTEMxx.BBS
; and SYSTEMxx.DAT in the system directory, DIR.BBS beside its messages and its files,
; and an ORIGIN file for its origin line.
Area 10
  MsgName HARBOUR
  MsgInfo Harbour talk
  Local Msg\Harbour
  Access Normal
  Origin 1 Kelp Harbour, the quay
  FileInfo Charts and tide tables
  Download Files\Charts
  Upload Files\Uploads
end

Area 11
  MsgName ECHO11
  MsgInfo Echo: boats
  EchoMail Msg\Boats
  MsgAccess Hidden
  FileAccess Worthy/1
  Origin 0 Kelp Harbour boat echo
end
