% The offline message reader: archivers, packet name, work directory.
Reader
  Archivers      Archiver.Ctl
  Packet Name    EXAMPLE
  Work Directory Olr
  Phone Number   +1 555 0100
  Max Messages   500
end
