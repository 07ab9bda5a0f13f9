% The example board's control file. Lines whose first character other than
% blanks and digits is punctuation are comments.

section Notes
  Everything up to the next "end" line is skipped unread: a place for
  notes, or for settings taken out for a while.
end

include system.ctl
include session.ctl
include language.ctl
include common.ctl
include areas.ctl
include reader.ctl
include protocol.ctl
include menus.ctl
include deutsch.ctl
include opus.ctl
