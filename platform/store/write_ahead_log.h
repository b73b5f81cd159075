// Reads the store's write-ahead log file the way SQLite will, before SQLite opens it. SQLite
// silently drops a log it cannot read, and says nothing about what a log holds, so the store
// looks first: to keep a copy of a damaged log, and to know whether a start needs to write.
#pragma once

#include <string>

namespace pf {

struct WriteAheadLog {
  bool damaged = false;  // there and not empty, but no log SQLite can read
  // What SQLite will recover: the frames up to the last commit before the log ends (or
  // before the damage), and the commits among them.
  int committed_frames = 0;
  int commits = 0;
  int first_page = 0;  // page number of the log's first frame, when there is one
  // A frame that fails its check although frames after it carry the log on: damage, not the
  // log's end. SQLite stops reading at it and drops the commits from it on.
  int damaged_frame = 0;  // its number, from 1; 0 when the log is whole
  int commits_lost = 0;   // commits from the damaged frame on

  bool damaged_part_way() const { return damaged_frame > 0; }

  // The log is under way: the next commit appends to it instead of starting it again (which
  // costs a disk sync of its header).
  bool started() const { return commits > 0; }
  // Holds nothing but the marker commit that starts a log (page 1 alone, written by the
  // store right after a full write-out), so nothing in it waits for a disk sync.
  bool only_marker() const { return commits == 1 && committed_frames == 1 && first_page == 1; }
};

// An absent or empty file is an empty log.
WriteAheadLog read_write_ahead_log(const std::string& path);

}  // namespace pf
