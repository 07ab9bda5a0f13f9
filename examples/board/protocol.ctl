% External file-transfer protocols, numbered in the order they stand here.
Protocol Zmodem
  Type            Batch
  Type            Errorlevel
  LogFile         C:\Bbs\Proto\Dsz.Log
  DownloadCmd     dsz port %d ha slow sz @%s
  UploadCmd       dsz port %d ha slow rz %s
  DownloadKeyword "z"
  UploadKeyword   "Z"
  FilenameWord    10
  DescriptWord    0
end

Protocol Kermit
  Type            Opus
  ControlFile     C:\Bbs\Proto\Kermit.Ctl
  DownloadCmd     kermit -l %d -s @%s
  UploadCmd       kermit -l %d -r
  DownloadString  "Sending"
  UploadString    "Receiving"
  DownloadKeyword "S"
  UploadKeyword   "R"
  FilenameWord    2
end
