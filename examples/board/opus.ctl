; Opus programs running beside the board read its settings from their own parameter
; files, written with the board's own parameter file (-p or -x). With -s103 and -s110
; (or -x) every area also gets its Opus area files.
version14 Opus14.Prm
version17 Opus17.Prm
