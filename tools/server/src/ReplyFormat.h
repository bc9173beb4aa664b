#pragma once
// Reply texts in the grammar the game reads. Every reply starts with one leading byte because
// the game ignores an open word at the very first byte.

#include <string>
#include <string_view>
#include <vector>

#include "AccountStore.h"

namespace server {

inline constexpr char kLeadingByte = '\n';

/// Version and notice text.
std::string NoticeReplyText(int version, std::string_view notice);
/// "ID", one separator byte and the two-byte code, without the leading byte.
std::string LoginCodeText(std::string_view code);
/// The balance section.
std::string CoinsText(int coins);
/// The five item sections.
std::string ItemsText(const Account& account);
/// One record fragment per stored record.
std::string RecordsText(const std::vector<Record>& records);

}  // namespace server
