// The parameter record's start-up defaults, and its class table's entries by privilege level.
#include "formats/prm_record.h"

#include "formats/privilege_levels.h"

PrmRecord init_prm_record() {
  PrmRecord r{};
  r.record_id = 0x4F;
  r.prm_version = 9;
  r.record_length = PrmRecord::SIZE;
  r.yell_enabled = 1;
  r.log_level = 2;
  r.top_baud = 1200;
  r.multitasker = 0xFF;
  r.nodelist_version = 6;
  r.userlist_highest_priv = PRIV_ASSTSYSOP;
  r.after_call_exit = 5;
  r.carrier_mask = 0x80;
  r.logon_time_limit = 10;
  r.ctla_priv = PRIV_HIDDEN;
  r.seenby_priv = PRIV_HIDDEN;
  r.private_msg_priv = PRIV_SYSOP;
  r.msg_ask_priv.fill(PRIV_HIDDEN);
  r.msg_assume_priv.fill(PRIV_HIDDEN);
  r.msg_fromfile_priv = PRIV_HIDDEN;
  r.unlisted_priv = PRIV_SYSOP;
  r.unlisted_cost = 50;
  r.mailchecker_reply_priv = PRIV_TWIT;
  r.mailchecker_kill_priv = PRIV_TWIT;
  r.filesbbs_download_priv = PRIV_EXTRA;
  r.upload_bbs_priv = PRIV_ASSTSYSOP;
  r.class_table.fill(ClassEntry{});
  r.protocol_exit_errorlevel = 9;
  r.flags = FLAG_FILE_DATE_AUTOMATIC;
  r.input_value = 4;
  return r;
}

size_t find_class_entry(PrmRecord& prm, int16_t priv) {
  for (size_t i = 0; i < prm.classes_in_use; ++i)
    if (prm.class_table[i].priv == priv) return i;
  size_t index = prm.classes_in_use;
  if (index >= PRM_CLASS_COUNT) return PRM_CLASS_COUNT - 1;
  ++prm.classes_in_use;
  prm.class_table[index].priv = priv;
  return index;
}
