% The board itself: its names, screen and log, the directories everything else
% lies in, the modem, and the network addresses of the matrix.

System
  Name          Kelp Harbour BBS
  Sysop         Morag Finlay
  Path System   C:\Bbs\
  Path Misc     Misc
  Path Language Lang
  Path Temp     Temp
  Path Ipc      Ipc
  Path Outbound C:\Mail\Out
  Log File      Logs\Orvane.Log
  Log Mode      Verbose
  Video         Bios
  Multitasker   Auto
  Task          1
  Snoop
end

Equipment
  Output            Com1
  Baud Maximum      38400
  Init              ATZ|~ATM0S0=0|
  Busy              ATH1|
  Ring              RING
  Answer            ATA|
  Connect           CONNECT
  Mask Carrier      128
  Mask Handshaking  CTS
end

Matrix
  Address           2:250/101
  Address           2:250/101.1
  Path Netinfo      Nodelist
  Nodelist Version  7
  Log EchoMail      Echotoss.Log
  After Edit Exit      11
  After EchoMail Exit  12
  Message Show Ctl_A to AsstSysop
  Message Send Unlisted Sysop 100
  Message Edit Ask Private Normal
  Message Edit Ask Crash Worthy
  Message Edit Assume FromFile Sysop
end
