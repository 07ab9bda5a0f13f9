# Writes the seed corpus of the example board: the whole board under every output switch and
# under the default ones, and each of its control files as a main file of its own.
# cmake -DOUT=DIR -DBOARD=examples/board -P make_corpus.cmake
file(MAKE_DIRECTORY ${OUT})
file(READ ${BOARD}/board.ctl main)
string(ASCII 128 all_outputs)
string(ASCII 1 prm_only)
file(WRITE ${OUT}/example-x "${all_outputs}${main}")
file(WRITE ${OUT}/example-p "${prm_only}${main}")
file(WRITE ${OUT}/example-options "${all_outputs}%%%! --check --strict --diff\n${main}")
# An older parameter file that the first run replaces, so that there is something to keep, to
# restore and to show the differences of.
set(old_prm "%%% board.Prm\nan older parameter file\n")
file(WRITE ${OUT}/example-backups
     "${all_outputs}%%%! --keep-backups=2 | --backups\n${main}${old_prm}")
file(WRITE ${OUT}/example-restore
     "${all_outputs}%%%! --keep-backups=2 | --restore\n${main}${old_prm}")
file(WRITE ${OUT}/example-check "${all_outputs}%%%! --check --diff\n${main}${old_prm}")
file(WRITE ${OUT}/example-no-backups "${prm_only}%%%! --backups\n${main}")
# A message base left half made (a data file shorter than its header, no index), and one
# whose index is missing.
file(WRITE ${OUT}/example-half-base "${all_outputs}${main}%%% Bbs/Msg/Program.pxd\n")
string(REPEAT "x" 300 old_messages)
file(WRITE ${OUT}/example-no-index
     "${all_outputs}${main}%%% Bbs/Msg/Program.pxd\n${old_messages}\n")
# Paths that climb, within the board and above its root, and a name of dots only.
file(WRITE ${OUT}/example-climb "${all_outputs}${main}\
Area 10\n  MsgName CLIMB\n  Local Msg\\..\\..\\Climb\n  Download ..\\Files\\General\n\
  Upload Files\\...\\Up\nend\ninclude ..\\common.ctl\n")
# The sandbox's folder that can be passed through but not listed or written to.
file(WRITE ${OUT}/example-locked "${all_outputs}${main}\
Area 11\n  MsgName LOCKED\n  Local Locked\\Msg\n  Download Locked\\Files\nend\n\
Area 12\n  MsgName LOCKEDBASE\n  Type Plexa\n  Local Locked\\Base\nend\ninclude Locked\\More.ctl\n")
# A temporary that a killed run left beside an output.
file(WRITE ${OUT}/example-stale "${prm_only}${main}%%% .board.Prm.kelp-a1B2c3\nhalf written\n")
# A commit that a killed run left to finish, and one whose record was cut short.
set(temporary ".board.Prm.kelp-a1B2c3")
set(rename_line "rename\t./board.Prm\t${temporary}\t$DEVICE$\n")
file(WRITE ${OUT}/example-stopped-commit "${prm_only}${main}\
%%% board.kelp-commit\nkelp commit record\n${rename_line}end\t1\n\
%%% ${temporary}\na whole new parameter file\n")
file(WRITE ${OUT}/example-cut-commit "${prm_only}${main}\
%%% board.kelp-commit\nkelp commit record\n${rename_line}\
%%% ${temporary}\nhalf written\n")
file(WRITE ${OUT}/example-check-stopped-commit "${prm_only}%%%! --check\n${main}\
%%% board.kelp-commit\nkelp commit record\n${rename_line}end\t1\n\
%%% ${temporary}\na whole new parameter file\n")
file(WRITE ${OUT}/example-finished-commit
     "${prm_only}${main}%%% board.kelp-commit\nkelp commit record\n${rename_line}end\t1\n")
# A backup set of the input's own, whose checksum does not match (a set changed by hand):
# listed as damaged and not restored; and with a setting that is no number of sets.
set(backup_set "%%% board.kelp-backups/20260101-000000/CONTENTS\nkelp backup set\n\
made\t2026-01-01 00:00:00\nby\tcompile\n\
file\t001-board.Prm\tboard.Prm\t./board.Prm\t$DEVICE$\t5\t00000000\nsum\t00000000\n\
%%% board.kelp-backups/20260101-000000/001-board.Prm\nkept\n%%% board.Prm\nkept\n")
file(WRITE ${OUT}/example-own-set
     "${prm_only}%%%! --restore 20260101-000000 KELP_KEEP_BACKUPS=many\n${main}${backup_set}")
file(WRITE ${OUT}/example-bad-keep "${prm_only}%%%! KELP_KEEP_BACKUPS=many\n${main}${old_prm}")
file(WRITE ${OUT}/example-bad-charset "${prm_only}%%%! KELP_CHARSET=ebcdic\n${main}")
file(WRITE ${OUT}/example-help "${prm_only}%%%! --help | --version\n${main}")
# --check over the first run's outputs: nothing would change.
file(WRITE ${OUT}/example-check-again "${all_outputs}%%%! | --check --diff\n${main}")
# Flushed, with long names kept and the board's text taken as UTF-8.
file(WRITE ${OUT}/example-settings
     "${all_outputs}%%%! KELP_FLUSH=1 KELP_LONG_NAMES=1 KELP_CHARSET=utf-8\n${main}")
# Misspelt words, for the diagnostics' suggestions; --strict then replaces nothing.
file(WRITE ${OUT}/example-diagnostics "${all_outputs}%%%! --diagnostics --strict\n${main}\
Area 9\n  MsgNme TYPO\n  Acess Normal\n  Local Msg\\Typo\nend\n\
Menu TYPO\n  Titel Typo\n  Dispaly_Menu MAIN Normal \"Main\" \"M\"\nend\nSytem\n")
# Another run holding the board's lock: the first run gives up at once, or is given a wait
# that is no number.
file(WRITE ${OUT}/example-held-lock "${prm_only}%%%! %held-lock\n${main}")
file(WRITE ${OUT}/example-held-lock-check "${prm_only}%%%! %held-lock --check\n${main}")
file(WRITE ${OUT}/example-held-lock-bad "${prm_only}%%%! %held-lock KELP_LOCK_TIMEOUT=soon\n${main}")
# An empty setting is none: the run would wait its default time for the lock.
file(WRITE ${OUT}/example-held-lock-empty "${prm_only}%%%! %held-lock KELP_LOCK_TIMEOUT=\n${main}")
# A restore, which takes no other switch, while another run holds the lock: -u bounds its wait.
file(WRITE ${OUT}/example-held-lock-restore "${prm_only}%%%! %held-lock --restore\n${main}")
# A display file of the board's own, overwritten in place by the input: its folder keeps its
# time, and the file must still be put back.
file(WRITE ${OUT}/example-own-display "${prm_only}${main}%%% Bbs/Misc/Logo.Bbs\nanother logo\n")
file(WRITE ${OUT}/example-switches "${prm_only}%%%! /AY -q -s1 --unknown\n${main}")
file(GLOB ctl_files ${BOARD}/*.ctl)
foreach(ctl ${ctl_files})
  get_filename_component(name ${ctl} NAME_WE)
  file(READ ${ctl} text)
  file(WRITE ${OUT}/example-${name} "${all_outputs}${text}")
endforeach()
