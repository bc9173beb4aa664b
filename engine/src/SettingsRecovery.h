#pragma once
// What the settings store does with a damaged database: recognise it, keep it aside exactly as it
// was (renamed with a time stamp, so nothing is lost that a later repair could save), and tell
// the player, who is about to see fresh coins and records.

#include <string>

namespace eng::detail {

/// Whether an SQLite result code means the file's contents are damaged (as opposed to a file
/// that cannot be reached at all: a folder, a missing parent, no permission).
bool IsDamageCode(int code);

/// Whether `walFile` exists, is not empty and its header is not a valid write-ahead-log header
/// (wrong magic number or header checksum). SQLite would silently ignore such a log.
bool WalHeaderIsDamaged(const std::string& walFile);

/// Renames `file` (and its "-wal" and "-shm" files, kept as a set) to
/// "FILE.damaged-YYYYMMDD-HHMMSS" (UTC, with a counter when taken). Returns the new name of
/// `file`, or "" when it could not be renamed.
std::string KeepAside(const std::string& file);
/// The same for the write-ahead log (and its index) alone: "FILE.damaged-…-wal" is returned.
std::string KeepLogAside(const std::string& file);

/// One line on stderr and in the debug log, whether or not the log is verbose.
void TellPlayer(const std::string& message);

}  // namespace eng::detail
