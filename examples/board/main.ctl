; The main sections, which every Area definition must follow: the system path that
; qualifies the area paths, the privilege classes that class words select, and the
; names of the area files.
System
  Name The Example Board
  Sysop Sam Sysop
  Path System C:\Bbs
end

Equipment
end

Matrix
  Address 1:234/5
  Address 1:234/5.1
end

Session
  Define normal time 60
  Define worthy time 90
  Define sysop time 240
  Area Data Area.Dat
  Area Index Area.Idx
end
